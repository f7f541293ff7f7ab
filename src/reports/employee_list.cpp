#include "reports/employee_list.h"

#include <algorithm>

#include "reports/report_messages.h"
#include "store/cents_sql.h"
#include "store/database.h"
#include "store/kor.h"
#include "store/totals.h"
#include "text/mask.h"
#include "text/strings.h"

namespace tav::reports {

namespace {

// The name is "SURNAME, GIVEN M." with each part trimmed; a missing part is empty, so a member
// without a middle initial reads "SURNAME, GIVEN .". Ties of KOR number keep the order of entry.
// The amounts are taken to the cent as the control totals take them, so the rows add up to the
// footer's total.
const std::string& listingQuery() {
    static const std::string sql =
        "SELECT korno, ifnull(trim(surname), '') || ?1 || ifnull(trim(givenname), '') || ?2 || "
        "ifnull(trim(midinit), '') || ?3, loantype, dategranted, loanamount, " +
        store::centsSql("penaltyamount") + ", " + store::centsSql("amountpaid") +
        ", remarks FROM tavtrndat ORDER BY korno, rowid";
    return sql;
}

// An amount in the plain form the report's masks take; a null amount shows nothing.
std::string cents(const store::Statement& row, int column) {
    if (row.isNull(column)) return {};
    return text::formatMoney(text::Money::fromCents(row.integer(column)), "0.00");
}

std::string blanks(std::size_t used, std::size_t column) {
    return std::string(column > used ? column - used : 0, ' ');
}

}  // namespace

EmployeeListing employeeListing(store::Database& db) {
    EmployeeListing listing;
    listing.rows = forms::ReportData(
        {"krno", "empeename", "loantype", "dategranted", "lnamt", "penamt", "pdamt", "remarks"});
    store::Statement query = db.prepare(listingQuery());
    query.bind(1, ", ").bind(2, " ").bind(3, ".");
    while (query.step()) {
        std::string loanAmount;
        if (!query.isNull(4))
            loanAmount = text::formatMoney(text::Money::fromDouble(query.real(4)), "###,##0.00");
        listing.rows.addRow({store::displayKorNo(query.text(0)), query.text(1), query.text(2), query.text(3),
                             std::move(loanAmount), cents(query, 5), cents(query, 6), query.text(7)});
    }
    listing.total = store::loanTotals(db).grandTotal();
    return listing;
}

std::string employeeListTitle(std::string_view erName, std::string_view erNum, std::string_view applicMonth,
                              const text::Date& today) {
    const std::string name = text::trim(erName);
    const std::size_t length = text::length(name);
    return name + blanks(length, 80) + "TAV DISKETTE" + blanks(length, 65) +
           text::formatDate(today, "MM/DD/YYYY") + "\r" + "KOR-TAV V .02" + std::string(46, ' ') +
           "DETAILED LISTING OF EMPLOYEES' LOANS" + "\r" + ".\t" + std::string(88, ' ') +
           messages::kEmployerNo + store::displayKorNo(text::trim(erNum)) + "\r" + ".\t" + std::string(90, ' ') +
           "BILLING MONTH : " + text::formatText(applicMonth, "00-0000");
}

std::string employeeListOwner(std::string_view erNum, std::string_view applicMonth) {
    return messages::kEmployerNo + store::displayKorNo(text::trim(erNum)) +
           "    BILLING MONTH : " + text::formatText(applicMonth, "00-0000");
}

}  // namespace tav::reports
