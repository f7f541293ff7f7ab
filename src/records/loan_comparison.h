#pragma once

#include <vector>

#include "records/detail_record.h"
#include "records/layout.h"

namespace tav::records {

// Two sets of loans (two files, or a file and the loan table) compared as the diskette file
// would carry them: each record as the writer writes it (names and loan type in upper case,
// amounts in their positions), so case the file does not carry is no change.
struct LoanComparison {
    struct Changed {
        DetailRecord before;  // as carried
        DetailRecord after;
        std::vector<const Field*> fields;  // those that differ (detail::kSurname...), in record order
    };
    std::vector<DetailRecord> added;  // in `after` only, as carried
    std::vector<DetailRecord> gone;   // in `before` only, as carried
    std::vector<Changed> changed;

    bool same() const { return added.empty() && gone.empty() && changed.empty(); }
};

// Pairs the loans of `before` and `after` by KOR number, loan type (its case carried by neither)
// and loan date as written, a member's loans of one type and date in their order; then names
// the fields of each pair that the file would carry differently: surname, given name, middle
// initial, loan amount, penalty, amount paid (with its sign) and remark. Each list is in the
// order of the key. The records are ones that fit the file (DetailRecord::validate).
LoanComparison compareLoans(const std::vector<DetailRecord>& before, const std::vector<DetailRecord>& after);

}  // namespace tav::records
