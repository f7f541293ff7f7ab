#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/fixed_width.h"
#include "records/layout.h"
#include "text/money.h"

namespace tav::records {

// Positions 52-71, the three amounts, hold something other than digits.
class AmountsNotNumeric : public FieldError {
  public:
    using FieldError::FieldError;
};

// The line ends inside positions 52-71, so an amount would be read short.
class AmountsCut : public FieldError {
  public:
    using FieldError::FieldError;
};

// The loan date at 46-51 is neither blank, "000000", nor six digits naming a real day.
class LoanDateError : public FieldError {
  public:
    using FieldError::FieldError;
};

// One employee loan, record type "10", shared by the billing file and the diskette file; its
// positions are detail::kFields (layout.h). Fields hold the values as the loan table stores them.
struct DetailRecord {
    static constexpr const char* kType = "10";
    static constexpr int kTypeNumber = 10;

    std::string korno;
    std::string surname;
    std::string givenname;
    std::string midinit;
    std::string loantype;
    std::string dategranted;  // "MM/DD/YY", or "0" when the file has no date
    double loanamount = 0.0;  // whole units
    text::Money penaltyamount;
    text::Money amountpaid;
    std::string remarks;  // the character as it stands; empty when the line ends before it

    // Whether the sign at 72 is read: the agency's billing files leave it unread, a backup the
    // writer made carries it.
    enum class Sign { Unread, Read };

    // Reads a line exactly or not at all. Texts are trimmed of blanks (the remark is not) and
    // hold no control character; the sign at 72 is read only when asked. A line that ends before position 52
    // has amounts of 0; otherwise positions 52-71 must all be there and all be digits. Throws
    // AmountsNotNumeric, AmountsCut, LoanDateError, ControlCharacter, and FieldError when the
    // line is not of type "10".
    static DetailRecord parse(std::string_view line, Sign sign = Sign::Unread);
    // The same into `into`, reusing its strings' storage, for reading many lines in a row.
    static void parse(std::string_view line, DetailRecord& into, Sign sign = Sign::Unread);

    // Windows-1252 bytes, 73 of them unless an amount outgrows its field, without a line end.
    // Texts are filled and cut to their widths (an empty loan type becomes a blank); the date
    // becomes yymmdd ("000000" when there is none); the loan amount is rounded and keeps its
    // first six digits; penalty and amount paid are written unsigned in hundredths, with "-"
    // at 72 for a negative amount paid.
    std::string format() const;

    // The first value that format() cannot write exactly in its positions, named for the clerk
    // ("loan amount", "penalty", "amount paid"); nullopt when every value fits. A loan amount
    // must be 0 to 999,999, a penalty 0.00 to 99,999.99 (there is no sign for it), an amount
    // paid -99,999.99 to 99,999.99.
    std::optional<std::string> validate() const;
    // Every value validate() would name, in record order (detail::kLoanAmount, ...), for those
    // who list them all at once.
    std::vector<const Field*> unfitFields() const;

    // The limits validate() applies, one amount at a time, for those who take amounts in.
    static constexpr std::int64_t kMaxLoanAmount = detail::kLoanAmount.largest();  // whole units
    static constexpr std::int64_t kMaxHundredths = detail::kPenalty.largest();
    static_assert(detail::kPenalty.width == detail::kAmountPaid.width);
    static bool loanAmountFits(double loanamount);  // taken to the cent, then to a whole number
    static bool penaltyFits(text::Money penalty);
    static bool amountPaidFits(text::Money paid);

    friend bool operator==(const DetailRecord&, const DetailRecord&) = default;
};

}  // namespace tav::records
