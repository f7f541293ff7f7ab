#include <exception>

#include "forms/ui.h"
#include "platform/clock.h"
#include "reports/employee_list.h"
#include "reports/report_messages.h"
#include "reports/save_name.h"
#include "shell/context.h"
#include "store/schema.h"
#include "store/session.h"

namespace tav::reports {

void printEmployeeList(shell::Context& context) {
    const store::Session& s = context.session;
    try {
        EmployeeListing listing;
        {
            // Read and closed before the preview opens: the window may stay open for long.
            store::Database db = store::openLoanDatabase(s.folders.program);
            listing = employeeListing(db);
        }
        if (listing.rows.rowCount() == 0) {
            context.ui.msgBox(messages::kNothingToPrint);
            return;
        }
        platform::DateTime now = context.clock.now();
        std::string title = employeeListTitle(s.employerNameText, s.employerNumber, s.applicMonth,
                                              {now.year, now.month, now.day});
        forms::ReportDocument doc =
            employeeListReport(std::move(title), std::move(listing), s.employerNumber, s.applicMonth);
        suggestSaving(doc, s);
        context.ui.showReport(doc);
    } catch (const std::exception& e) {
        // The reason goes in the text: a window title shows one line only.
        context.ui.msgBox(std::string(messages::kPrintError) + "\r" + e.what(), forms::Buttons::OK,
                          forms::Icon::None, messages::kPrintErrorTitle);
    }
}

}  // namespace tav::reports
