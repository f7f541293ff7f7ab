/*
 * Builds the Employee File listing of the loan table. employeeList opens the loan database in the
 * program folder and takes a paged listing, whose row count and total come from the kept totals.
 * It then returns Empty, lays out the report around the listing as Ready, or turns any exception
 * into Failed with the reason. employeeListReport places every section at fixed positions and
 * binds the detail fields to the listing's column names. It fills the footer values from the row
 * count and total, then moves the listing's rows into the document.
 */
#include <exception>
#include <string>

#include "reports/employee_list.h"
#include "reports/report_messages.h"
#include "store/schema.h"

namespace tav::reports {

using forms::Align;

EmployeeList employeeList(const std::filesystem::path& programFolder, std::string_view erName,
                          std::string_view erNum, std::string_view applicMonth, const text::Date& today) {
    EmployeeList result;
    try {
        // Read a page at a time as the pages are shown or printed, so the first page comes at once
        // and memory stays flat at any size of the month.
        EmployeeListing listing = pagedEmployeeListing(store::openLoanDatabase(programFolder));
        // This count is the totals' row count rather than rows read, so an empty table is found
        // without reading a page.
        result.rows = listing.rows.rowCount();
        if (result.rows == 0) {
            result.kind = EmployeeList::Kind::Empty;
            result.message = messages::kNothingToPrint;
            return result;
        }
        // The listing is moved into the report, so it is not used after this call.
        result.document = employeeListReport(employeeListTitle(erName, erNum, applicMonth, today),
                                             std::move(listing), erNum, applicMonth);
        result.kind = EmployeeList::Kind::Ready;
    } catch (const std::exception& e) {
        // The reason goes in the text: a window title shows one line only.
        result.kind = EmployeeList::Kind::Failed;
        // CR starts a second line, so the message reads kPrintError, then the exception's text
        // beneath it.
        result.message = std::string(messages::kPrintError) + "\r" + e.what();
    }
    return result;
}

using forms::ReportItem;

forms::ReportDocument employeeListReport(std::string title, EmployeeListing listing, std::string_view erNum,
                                         std::string_view applicMonth) {
    forms::ReportDocument doc;
    doc.caption = "Employee List";
    doc.title = std::move(title);

    doc.reportHeader.height = 1095;
    doc.reportHeader.add(ReportItem::title({20, 45, 9765, 1050}));

    doc.pageHeader.height = 699;
    struct Caption {
        const char* text;
        int left;
        int width;
    };
    // The narrow columns' captions take two lines.
    for (Caption c : {Caption{"KOR Number", 55, 1155},
                      {"Employee Name", 1509, 1590},
                      {"Loan Type", 3695, 582},
                      {"Loan Date", 4634, 582},
                      {"Loan Amount", 5504, 714},
                      {"Penalty Amount", 6368, 714},
                      {"Total", 7383, 855},
                      {"Remarks", 8391, 855}}) {
        // Each caption box is 480 high from 120 down; word wrap lets a narrow one such as "Loan
        // Type" (582 wide) break onto its second line.
        ReportItem& caption = doc.pageHeader.add(ReportItem::label(c.text, {c.left, 120, c.width, 480}));
        caption.wordWrap = true;
        caption.font.bold = true;
    }

    doc.detail.height = 276;
    // The field names are the listing's column names, so each cell lands in the column of the same
    // name.
    doc.detail.add(ReportItem::field("krno", {75, 0, 1250, 276}));
    doc.detail.add(ReportItem::field("empeename", {1365, 0, 2253, 276}));
    doc.detail.add(ReportItem::field("loantype", {3829, 0, 228, 276}));
    doc.detail.add(ReportItem::field("dategranted", {4539, 0, 804, 276}));
    doc.detail.add(ReportItem::field("lnamt", {5403, 0, 804, 276}, {}, Align::Right));
    doc.detail.add(ReportItem::field("penamt", {6324, 0, 795, 276}, {}, Align::Right));
    // The column captioned "Total" is the amount paid of the row.
    doc.detail.add(ReportItem::field("pdamt", {7329, 0, 945, 276}, {}, Align::Right));
    doc.detail.add(ReportItem::field("remarks", {8667, 0, 363, 276}));

    doc.pageFooter.height = 360;
    // With both the number and the month empty, the footer carries only the page number.
    if (!erNum.empty() || !applicMonth.empty()) {
        doc.pageFooter.add(ReportItem::field("owner", {55, 60, 6000, 276}));
        doc.values["owner"] = employeeListOwner(erNum, applicMonth);
    }
    // With {page} and {pages} filled, the footer reads, for example, "Page 3 of 12".
    doc.pageFooter.add(ReportItem::pageNumber({6246, 60, 3000, 276}, "Page {page} of {pages}", Align::Right));

    doc.reportFooter.height = 1020;
    doc.reportFooter.add(ReportItem::label("TOTAL NO. OF RECORDS = ", {360, 240, 2835, 276}));
    doc.reportFooter.add(ReportItem::field("reccount", {3285, 240, 1152, 276}));
    doc.reportFooter.add(ReportItem::label("TOTAL AMOUNT PAID = ", {5112, 240, 2463, 276}));
    doc.reportFooter.add(ReportItem::field("totamt", {7605, 240, 1155, 276}, "#,##0.00", Align::Right));

    // Taken before the rows are moved into doc.data below, while listing.rows still holds them.
    doc.values["reccount"] = std::to_string(listing.rows.rowCount());
    // Stored as plain text, e.g. 1234.5 becomes "1234.50", while the footer field carries the
    // #,##0.00 mask.
    doc.values["totamt"] = text::formatMoney(listing.total, "0.00");
    doc.data = std::move(listing.rows);
    return doc;
}

}  // namespace tav::reports
