/*
 * Prints the Change History as text lines or as a JSON array. historyCommand parses the options,
 * turns a typed --month into the applicable month, logs in, then opens the loan database and
 * passes each entry that store::forEachChange yields to printLine or printJson. printLine shows
 * the display texts from reports::changeLine, while printJson writes the recorded values, each
 * escaped by jsonString. The first flag is shared with the callback and decides whether a
 * separator goes before an entry.
 */
#include "cli/history.h"

#include <cstdio>
#include <optional>

#include "cli/login.h"
#include "cli/output.h"
#include "cli/receipt.h"
#include "reports/change_history.h"
#include "reports/report_messages.h"
#include "store/history.h"
#include "store/schema.h"

namespace tav::cli {

const char* const kHistoryHelp =
    "Usage: kortav [FOLDERS] [--password-file FILE] history [--month MMYYYY] [--json]\n"
    "\n"
    "The Change History: every change recorded in the loan database (File Update's adds,\n"
    "updates and deletes, imports, restores and generations), oldest first, one field a line:\n"
    "when, who was logged in, the billing month, the change, the member and loan, the field's\n"
    "old and new value. Needs the login and a registered employer.\n"
    "\n"
    "  --month MMYYYY   only the changes of that billing month\n"
    "  --json           print JSON for a script: the values as recorded\n";

namespace {

// "Amount Paid: 490.50 -> 500.00"; a value added shows alone, a value removed as "was".
std::string fieldText(const reports::ChangeLine& l) {
    // A change with no field name gives no field text, so printLine appends nothing for it.
    if (l.field.empty()) return {};
    std::string text = l.field + ": ";
    if (l.before.empty()) return text + l.after;
    if (l.after.empty()) return text + "was " + l.before;
    return text + l.before + " -> " + l.after;
}

void printLine(const store::HistoryEntry& e) {
    const reports::ChangeLine l = reports::changeLine(e);
    // An empty month prints as "-" so that the columns that follow keep their places.
    std::string line = l.when + "  " + l.user + "  " + (l.month.empty() ? "-" : l.month) + "  " + l.action;
    // Member number, name and loan are appended in that order, each only when it has text, two
    // spaces apart.
    for (const std::string* part : {&l.kor, &l.name, &l.loan}) {
        if (!part->empty()) line += "  " + *part;
    }
    if (const std::string field = fieldText(l); !field.empty()) line += "  " + field;
    std::printf("%s\n", line.c_str());
}

// The first object gets no prefix and every later one gets ",\n", so the array reads
// [{...},\n{...}] with no trailing comma.
void printJson(const store::HistoryEntry& e, bool first) {
    std::printf("%s{\"at\":%s,\"user\":%s,\"month\":%s,\"change\":%s,\"korno\":%s,\"loantype\":%s,"
                "\"dategranted\":%s,\"name\":%s,\"field\":%s,\"old\":%s,\"new\":%s}",
                first ? "" : ",\n", jsonString(e.at).c_str(), jsonString(e.user).c_str(),
                jsonString(e.month).c_str(), jsonString(store::kindName(e.kind)).c_str(),
                jsonString(e.loan.korno).c_str(), jsonString(e.loan.loantype).c_str(),
                jsonString(e.loan.dategranted).c_str(), jsonString(e.loan.name).c_str(),
                jsonString(e.change.field).c_str(), jsonString(e.change.before).c_str(),
                jsonString(e.change.after).c_str());
}

}  // namespace

Exit historyCommand(const Environment& env, const std::vector<std::string>& words) {
    // --json is a flag, and --month takes a value.
    const Arguments args(words, {"--json"}, {"--month"});
    if (args.help()) {
        std::fputs(kHistoryHelp, stdout);
        return Exit::Done;
    }
    // No positional word is expected after the command.
    args.expectPositional(0, "");
    std::optional<std::string> month;
    // Without --month, month stays empty and forEachChange is given no month, which the help
    // describes as every change.
    if (const std::optional<std::string> typed = args.value("--month")) month = applicableMonth(*typed);
    // The login comes before any output or database access, so a refused login prints nothing, not
    // even the opening bracket.
    logIn(env);
    const bool json = args.flag("--json");
    if (json) std::printf("[");
    bool first = true;
    try {
        store::Database db = store::openLoanDatabase(env.folders.program);
        store::forEachChange(db, month, [&](const store::HistoryEntry& e) {
            if (json) {
                printJson(e, first);
            } else {
                printLine(e);
            }
            // first is cleared only after an entry is printed, so for an empty history it stays
            // true and the JSON output is just [].
            first = false;
        });
    } catch (const std::exception& e) {
        // Any failure while opening or reading becomes a Refused, with the report's message first
        // and the cause after a \r separator.
        throw Refused(std::string(reports::messages::kHistoryError) + "\r" + e.what());
    }
    if (json) std::printf("]\n");
    return Exit::Done;
}

}  // namespace tav::cli
