#include "reports/employee_list.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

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
std::string listingSelect() {
    return "SELECT korno, ifnull(trim(surname), '') || ?1 || ifnull(trim(givenname), '') || ?2 || "
           "ifnull(trim(midinit), '') || ?3, loantype, dategranted, loanamount, " +
           store::centsSql("penaltyamount") + ", " + store::centsSql("amountpaid") + ", remarks, rowid FROM tavtrndat";
}

const std::string& listingQuery() {
    static const std::string sql = listingSelect() + " ORDER BY korno, rowid";
    return sql;
}

// A page's rows: on from the key of the row before (one seek on the korno index), or, for a page
// not following the one read last, from its place in the order.
const std::string& onwardQuery() {
    static const std::string sql =
        listingSelect() + " WHERE (korno, rowid) > (?4, ?5) ORDER BY korno, rowid LIMIT ?6";
    return sql;
}

const std::string& placedQuery() {
    static const std::string sql = listingSelect() + " ORDER BY korno, rowid LIMIT ?4 OFFSET ?5";
    return sql;
}

// An amount as the listing shows it, formatted once here rather than again by a mask at every
// page; a null amount shows nothing.
std::string cents(const store::Statement& row, int column) {
    if (row.isNull(column)) return {};
    return text::formatMoney(text::Money::fromCents(row.integer(column)), "#,##0.00");
}

const std::vector<std::string>& listingColumns() {
    static const std::vector<std::string> columns{"krno",  "empeename", "loantype", "dategranted",
                                                  "lnamt", "penamt",    "pdamt",    "remarks"};
    return columns;
}

void appendListingRow(const store::Statement& query, std::vector<std::string>& cells) {
    std::string loanAmount;
    if (!query.isNull(4)) loanAmount = text::formatMoney(text::Money::fromDouble(query.real(4)), "###,##0.00");
    cells.push_back(store::displayKorNo(query.text(0)));
    cells.push_back(query.text(1));
    cells.push_back(query.text(2));
    cells.push_back(query.text(3));
    cells.push_back(std::move(loanAmount));
    cells.push_back(cents(query, 5));
    cells.push_back(cents(query, 6));
    cells.push_back(query.text(7));
}

// The listing's rows read a page at a time as the pages are laid out. The connection stays open
// with the document but holds no read between pages; rows changed meanwhile by another copy of
// the program show on the pages read after the change, as on a listing printed while it changes.
class ListingRows : public forms::ReportRows {
  public:
    ListingRows(store::Database db, std::size_t rows) : db_(std::move(db)), rows_(rows) {}

    std::size_t rowCount() const override { return rows_; }

    void fetch(std::size_t first, std::size_t end, std::vector<std::string>& cells) override {
        cells.clear();
        if (end <= first) return;
        const bool onward = haveKey_ && first == next_;
        store::KeptStatement query = db_.kept(onward ? onwardQuery() : placedQuery());
        query->bind(1, ", ").bind(2, " ").bind(3, ".");
        const auto count = static_cast<std::int64_t>(end - first);
        if (onward)
            query->bind(4, korno_).bind(5, rowid_).bind(6, count);
        else
            query->bind(4, count).bind(5, static_cast<std::int64_t>(first));
        std::size_t read = 0;
        haveKey_ = false;
        while (query->step()) {
            appendListingRow(*query, cells);
            // A null number sorts first but compares as nothing: the page after it is found by place.
            haveKey_ = !query->isNull(0);
            korno_ = query->text(0);
            rowid_ = query->integer(8);
            ++read;
        }
        next_ = first + read;
    }

  private:
    store::Database db_;
    std::size_t rows_;
    bool haveKey_ = false;
    std::size_t next_ = 0;  // the row after the last read
    std::string korno_;     // the last row read's key
    std::int64_t rowid_ = 0;
};

std::string blanks(std::size_t used, std::size_t column) {
    return std::string(column > used ? column - used : 0, ' ');
}

}  // namespace

EmployeeListing employeeListing(store::Database& db) {
    EmployeeListing listing;
    listing.rows = forms::ReportData(listingColumns());
    std::vector<std::string> cells;
    store::Statement query = db.prepare(listingQuery());
    query.bind(1, ", ").bind(2, " ").bind(3, ".");
    while (query.step()) {
        cells.clear();
        appendListingRow(query, cells);
        listing.rows.addRow(std::move(cells));
    }
    listing.total = store::loanTotals(db).grandTotal();
    return listing;
}

EmployeeListing pagedEmployeeListing(store::Database db) {
    const store::LoanTotals totals = store::loanTotals(db);
    EmployeeListing listing;
    listing.rows = forms::ReportData(
        listingColumns(), std::make_shared<ListingRows>(std::move(db), static_cast<std::size_t>(totals.rows)));
    listing.total = totals.grandTotal();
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
