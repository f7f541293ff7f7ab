/*
 * Fills the shared LoanRec from the current row of a tavtrndat recordset, turning stored values
 * into the record's fixed widths and its money type.
 */
#include "store/loan_rec.h"

#include "store/loan_columns.h"
#include "text/strings.h"

namespace tav::store {

namespace {

using Col = LoanColumn;

// A null column becomes blanks of the full width. Otherwise the text is upper-cased, then
// left-justified to the width.
std::string upperFixed(const Recordset& rs, std::string_view column, std::size_t width) {
    return text::leftJustify(rs.isNull(column) ? "" : text::toUpper(rs.field(column).asText()), width);
}

}  // namespace

void loadLoanRec(LoanRec& rec, const Recordset& rs, const std::function<void()>& hideRemarkDate) {
    // At either end the record, including kornoText, stays exactly as it was.
    if (rs.eof() || rs.bof()) return;

    // With rows present, both korno and kornoText take the stored number padded to ten. Otherwise
    // korno becomes blanks and kornoText keeps its earlier value.
    if (rs.recordCount() > 0) {
        rec.korno = text::leftJustify(rs.field(columnName(Col::korno)).asText(), LoanRec::kKornoWidth);
        rec.kornoText = rec.korno;
    } else {
        rec.korno = std::string(LoanRec::kKornoWidth, ' ');
    }

    rec.surname = upperFixed(rs, columnName(Col::surname), LoanRec::kSurnameWidth);
    rec.givenname = upperFixed(rs, columnName(Col::givenname), LoanRec::kGivennameWidth);
    rec.midinit = upperFixed(rs, columnName(Col::midinit), LoanRec::kMidinitWidth);
    // The loan type is upper-cased but not padded, and the grant date is kept as stored.
    rec.loantype = text::toUpper(rs.field(columnName(Col::loantype)).asText());
    rec.dategranted = rs.field(columnName(Col::dategranted)).asText();
    rec.loanamount = rs.field(columnName(Col::loanamount)).asDouble();
    // Penalty and paid amounts become Money, rounded to the cent for checks and sums. The loan
    // amount stays a double.
    rec.penaltyamount = text::Money::fromDouble(rs.field(columnName(Col::penaltyamount)).asDouble());
    rec.amountpaid = text::Money::fromDouble(rs.field(columnName(Col::amountpaid)).asDouble());

    // Only a non-null remark brings its date. A null remark leaves the previous row's dateremark
    // in place and asks the caller to hide it.
    if (!rs.isNull(columnName(Col::remarks))) {
        rec.remarks = text::leftJustify(rs.field(columnName(Col::remarks)).asText(), LoanRec::kRemarksWidth);
        rec.dateremark = rs.field(columnName(Col::dateremark)).asText();
    } else {
        rec.remarks = std::string(LoanRec::kRemarksWidth, ' ');
        if (hideRemarkDate) hideRemarkDate();
    }
}

}  // namespace tav::store
