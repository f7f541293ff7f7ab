/*
 * Pairs the loans of two lists of detail records by key and sorts them into added, gone and
 * changed. Records are compared as the diskette file writes them, so a difference only of letter
 * case in the names, middle initial or loan type is no change.
 */
#include "records/loan_comparison.h"

#include <map>
#include <string>
#include <tuple>

#include "records/diskette_file_writer.h"
#include "records/fixed_width.h"

namespace tav::records {

namespace {

using namespace detail;

// A loan as the file carries it: the record and its written line.
struct Carried {
    DetailRecord record;
    std::string line;
};

using Key = std::tuple<std::string, int>;  // KOR number, loan type and date as written; occurrence

// The key is the loan's written KOR number, loan type and date, plus how often that loan came
// before in the list, so repeats pair in order: two in before and one in after leave the second
// gone.
std::map<Key, Carried> byLoan(const std::vector<DetailRecord>& records) {
    std::map<Key, Carried> out;
    std::map<std::string, int> seen;
    for (const DetailRecord& r : records) {
        Carried c{carried(r), {}};
        c.line = c.record.format();
        std::string loan(field(c.line, kKorno.pos, kKorno.width));
        loan += field(c.line, kLoantype.pos, kLoantype.width);
        loan += field(c.line, kLoanDate.pos, kLoanDate.width);
        const int n = seen[loan]++;
        out.emplace(Key{std::move(loan), n}, std::move(c));
    }
    return out;
}

bool differs(const std::string& a, const std::string& b, const Field& f) {
    return field(a, f.pos, f.width) != field(b, f.pos, f.width);
}

}  // namespace

LoanComparison compareLoans(const std::vector<DetailRecord>& before, const std::vector<DetailRecord>& after) {
    // The key fields are not compared: a loan whose KOR number, type or date changed shows as gone
    // and added.
    static constexpr const Field* kCompared[] = {&kSurname, &kGivenname,  &kMidinit, &kLoanAmount,
                                                 &kPenalty, &kAmountPaid, &kRemark};
    const std::map<Key, Carried> was = byLoan(before);
    const std::map<Key, Carried> now = byLoan(after);
    LoanComparison out;
    // Each list comes out in key order, not in the order of the input.
    for (const auto& [key, c] : now)
        if (!was.count(key)) out.added.push_back(c.record);
    for (const auto& [key, c] : was) {
        const auto it = now.find(key);
        if (it == now.end()) {
            out.gone.push_back(c.record);
            continue;
        }
        LoanComparison::Changed change{c.record, it->second.record, {}};
        for (const Field* f : kCompared) {
            // A change of sign alone is reported as a change of the amount paid.
            const bool sign = f == &kAmountPaid && differs(c.line, it->second.line, kSign);
            if (sign || differs(c.line, it->second.line, *f)) change.fields.push_back(f);
        }
        if (!change.fields.empty()) out.changed.push_back(std::move(change));
    }
    return out;
}

}  // namespace tav::records
