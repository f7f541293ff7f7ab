#include "store/loan_rec.h"

#include "text/strings.h"

namespace tav::store {

namespace {

std::string upperFixed(const Recordset& rs, std::string_view column, std::size_t width) {
    return text::leftJustify(rs.isNull(column) ? "" : text::toUpper(rs.field(column).asText()), width);
}

}  // namespace

void LoadLoanRec(LoanRec& rec, const Recordset& rs, const std::function<void()>& hideRemarkDate) {
    if (rs.eof() || rs.bof()) return;

    if (rs.recordCount() > 0) {
        rec.korno = text::leftJustify(rs.field("korno").asText(), LoanRec::kKornoWidth);
        rec.kornoText = rec.korno;
    } else {
        rec.korno = std::string(LoanRec::kKornoWidth, ' ');
    }

    rec.surname = upperFixed(rs, "surname", LoanRec::kSurnameWidth);
    rec.givenname = upperFixed(rs, "givenname", LoanRec::kGivennameWidth);
    rec.midinit = upperFixed(rs, "midinit", LoanRec::kMidinitWidth);
    rec.loantype = text::toUpper(rs.field("loantype").asText());
    rec.dategranted = rs.field("dategranted").asText();
    rec.loanamount = rs.field("loanamount").asDouble();
    rec.penaltyamount = rs.field("penaltyamount").asDouble();
    rec.amountpaid = rs.field("amountpaid").asDouble();

    if (!rs.isNull("remarks")) {
        rec.remarks = text::leftJustify(rs.field("remarks").asText(), LoanRec::kRemarksWidth);
        rec.dateremark = rs.field("dateremark").asText();
    } else {
        rec.remarks = std::string(LoanRec::kRemarksWidth, ' ');
        if (hideRemarkDate) hideRemarkDate();
    }
}

}  // namespace tav::store
