/*
 * Runs the Employee File option: it builds the listing for today's date from the session's folder,
 * employer and billing month. It then previews it, or shows why there is none.
 */
#include "forms/ui.h"
#include "platform/clock.h"
#include "reports/employee_list.h"
#include "reports/report_messages.h"
#include "reports/save_name.h"
#include "shell/context.h"
#include "store/session.h"

namespace tav::reports {

void printEmployeeList(shell::Context& context) {
    const store::Session& s = context.session;
    const platform::DateTime now = context.clock.now();
    EmployeeList listing = employeeList(s.folders.program, s.employerNameText, s.employerNumber,
                                        s.applicMonth, {now.year, now.month, now.day});
    switch (listing.kind) {
        case EmployeeList::Kind::Ready:
            // The save folder and name are set before the preview opens, so a save from it
            // defaults to the month's file name.
            suggestSaving(listing.document, s);
            context.ui.showReport(listing.document);
            return;
        case EmployeeList::Kind::Empty:
            context.ui.msgBox(listing.message);
            return;
        case EmployeeList::Kind::Failed:
            // Only a failure gets its own title; the empty message uses the box's defaults.
            context.ui.msgBox(listing.message, forms::Buttons::OK, forms::Icon::None,
                              messages::kPrintErrorTitle);
            return;
    }
}

}  // namespace tav::reports
