/*
 * Turns the recorded history entries into the Change History report. changeLine puts one entry
 * into the clerk's words. changeHistoryRows collects a month's entries into report rows whose
 * column keys the layout in changeHistoryReport refers to. printChangeHistory reads the database,
 * builds the document and shows it in the preview, turning any failure into a message box.
 */
#include "reports/change_history.h"

#include <exception>

#include "forms/ui.h"
#include "reports/report_messages.h"
#include "reports/save_name.h"
#include "shell/context.h"
#include "store/kor.h"
#include "store/schema.h"
#include "store/session.h"
#include "text/mask.h"
#include "text/money.h"
#include "text/strings.h"

namespace tav::reports {

using forms::Align;
using forms::ReportItem;

namespace {

bool isAmount(std::string_view field) {
    // The loan table's amount columns and the total; only these are reformatted by shown().
    return field == "loanamount" || field == "penaltyamount" || field == "amountpaid" || field == "total";
}

// An amount as the clerk reads it; any other value as it was recorded.
std::string shown(std::string_view field, const std::string& value) {
    if (!isAmount(field)) return value;
    const std::optional<text::Money> amount = text::parseMoney(value);
    // A value that does not parse as money is shown as recorded, not blanked; an amount of 1234.5
    // shows as 1,234.50.
    return amount ? text::formatMoney(*amount, "#,##0.00") : value;
}

std::string monthShown(const std::string& month) {
    // An empty month stays empty instead of showing the bare mask; "062005" shows as "06-2005".
    return month.empty() ? std::string() : text::formatText(month, "00-0000");
}

}  // namespace

ChangeLine changeLine(const store::HistoryEntry& e) {
    ChangeLine line;
    line.when = e.at;
    line.user = e.user;
    line.month = monthShown(e.month);
    line.action = messages::actionLabel(e.kind);
    // A change of the whole table carries no KOR number and leaves kor empty.
    if (!e.loan.korno.empty()) line.kor = store::displayKorNo(e.loan.korno);
    line.name = e.loan.name;
    // Trimmed so a loan with only a type, only a date, or neither, carries no stray space.
    line.loan = text::trim(e.loan.loantype + " " + e.loan.dategranted);
    // field stays empty when the change names none; before and after still pass through shown(),
    // which leaves them as recorded.
    if (!e.change.field.empty()) line.field = messages::fieldLabel(e.change.field);
    line.before = shown(e.change.field, e.change.before);
    line.after = shown(e.change.field, e.change.after);
    return line;
}

forms::ReportData changeHistoryRows(store::Database& db, const std::optional<std::string>& month) {
    // These keys must match the keys in changeHistoryReport's table layout, or a column shows
    // nothing.
    forms::ReportData rows({"when", "user", "action", "kor", "name", "loan", "field", "before", "after"});
    store::forEachChange(db, month, [&rows](const store::HistoryEntry& e) {
        ChangeLine l = changeLine(e);
        rows.addRow({std::move(l.when), std::move(l.user), std::move(l.action), std::move(l.kor),
                     std::move(l.name), std::move(l.loan), std::move(l.field), std::move(l.before),
                     std::move(l.after)});
    });
    return rows;
}

forms::ReportDocument changeHistoryReport(forms::ReportData rows, std::string_view erName,
                                          std::string_view erNum, std::string_view applicMonth) {
    forms::ReportDocument doc;
    doc.caption = messages::kHistoryCaption;
    // Each \r starts a new line of the title: caption, employer name, then employer number and
    // month.
    doc.title = std::string(messages::kHistoryTitle) + "\r" + text::trim(erName) + "\r" +
                messages::kEmployerNo + store::displayKorNo(erNum) +
                "    BILLING MONTH : " + monthShown(std::string(applicMonth));

    // Letter paper's printable width, left to right.
    forms::layOutTable(doc, {1000, 260, false},
                       {{"Date and Time", "when", 0, 1500, Align::Left},
                        {"User", "user", 1520, 700, Align::Left},
                        {"Change", "action", 2240, 800, Align::Left},
                        {"KOR Number", "kor", 3060, 1100, Align::Left},
                        {"Employee Name", "name", 4180, 1800, Align::Left},
                        {"Loan", "loan", 6000, 850, Align::Left},
                        {"Field", "field", 6870, 1050, Align::Left},
                        {"Old Value", "before", 7940, 980, Align::Right},
                        {"New Value", "after", 8940, 980, Align::Right}});

    doc.pageFooter.height = 360;
    doc.pageFooter.add(ReportItem::field("owner", {0, 60, 6000, 276}));
    // The same employer and month as the title's last line, repeated on every page.
    doc.values["owner"] = messages::kEmployerNo + store::displayKorNo(erNum) +
                          "    BILLING MONTH : " + monthShown(std::string(applicMonth));
    doc.pageFooter.add(ReportItem::pageNumber({6920, 60, 3000, 276}, "Page {page} of {pages}", Align::Right));

    doc.reportFooter.height = 600;
    doc.reportFooter.add(ReportItem::label(messages::kChangeCount, {0, 240, 2835, 276}));
    doc.reportFooter.add(ReportItem::field("count", {2900, 240, 1152, 276}));
    // Counted before rows is moved into the document on the next line.
    doc.values["count"] = std::to_string(rows.rowCount());
    doc.data = std::move(rows);
    return doc;
}

void printChangeHistory(shell::Context& context) {
    const store::Session& s = context.session;
    try {
        forms::ReportData rows;
        {
            // Read and closed before the preview opens: the window may stay open for long.
            store::Database db = store::openLoanDatabase(s.folders.program);
            rows = changeHistoryRows(db, s.applicMonth);
        }
        // An empty month gives a message instead of an empty preview.
        if (rows.rowCount() == 0) {
            context.ui.msgBox(messages::kNoChanges, forms::Buttons::OK, forms::Icon::Information,
                              messages::kHistoryCaption);
            return;
        }
        forms::ReportDocument doc =
            changeHistoryReport(std::move(rows), s.employerNameText, s.employerNumber, s.applicMonth);
        suggestSaving(doc, s);
        context.ui.showReport(doc);
    } catch (const std::exception& e) {
        // Any failure, from the database or the report, is shown with its own text under the
        // option's error message.
        context.ui.msgBox(std::string(messages::kHistoryError) + "\r" + e.what(), forms::Buttons::OK,
                          forms::Icon::None, messages::kHistoryCaption);
    }
}

}  // namespace tav::reports
