#pragma once

#include <functional>
#include <string>

#include "store/loan_walk.h"
#include "store/recordset.h"
#include "text/money.h"

namespace tav::store {

// The one shared loan record of the run: a tavtrndat row in fixed-width form. Whoever calls
// loadLoanRec last owns its contents. Fixed fields are always exactly their width, in characters.
struct LoanRec {
    static constexpr std::size_t kKornoWidth = 10;
    static constexpr std::size_t kSurnameWidth = 15;
    static constexpr std::size_t kGivennameWidth = 15;
    static constexpr std::size_t kMidinitWidth = 2;
    static constexpr std::size_t kRemarksWidth = 1;

    std::string korno = std::string(kKornoWidth, ' ');
    std::string surname = std::string(kSurnameWidth, ' ');
    std::string givenname = std::string(kGivennameWidth, ' ');
    std::string midinit = std::string(kMidinitWidth, ' ');
    std::string remarks = std::string(kRemarksWidth, ' ');
    std::string loantype;
    double loanamount = 0.0;
    std::string dategranted;
    // Amounts to the cent, as every check and sum takes them; the loan amount, never summed or
    // entered, as the column holds it.
    text::Money penaltyamount;
    text::Money amountpaid;
    std::string kornoText;
    std::string dateremark;

    friend bool operator==(const LoanRec&, const LoanRec&) = default;
};

// Copies the current row of a tavtrndat recordset into `rec`. Nothing changes at BOF or EOF.
// A row with null remarks keeps the previous dateremark and calls `hideRemarkDate`, through which
// the File Update screen hides its remark-date controls.
void loadLoanRec(LoanRec& rec, const Recordset& rs, const std::function<void()>& hideRemarkDate = {});
// The same from the row a walk stands on.
inline void loadLoanRec(LoanRec& rec, const LoanWalk& walk,
                        const std::function<void()>& hideRemarkDate = {}) {
    loadLoanRec(rec, walk.row(), hideRemarkDate);
}

}  // namespace tav::store
