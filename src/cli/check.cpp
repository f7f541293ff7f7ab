/*
 * Runs the check command: it parses --month and --json, logs in, opens the loan database in the
 * program folder, and runs diskette::checkMonth for the chosen month and today's date. The
 * resulting refusals and warnings are printed either as one line each with a closing verdict or as
 * one JSON object. The exit status depends only on check.writable(), so warnings alone still end
 * with Done, and any failure while opening or checking becomes a Refused.
 */
#include "cli/check.h"

#include <cstdio>

#include "cli/login.h"
#include "cli/output.h"
#include "cli/receipt.h"
#include "diskette/generation_messages.h"
#include "diskette/month_check.h"
#include "platform/clock.h"
#include "store/schema.h"
#include "text/dates.h"

namespace tav::cli {

const char* const kCheckHelp =
    "Usage: kortav [FOLDERS] [--password-file FILE] check [--month MMYYYY] [--json]\n"
    "\n"
    "The check Generation of TAV Diskette runs before it asks for the receipt: the diskette\n"
    "writer's own refusals over every loan row, the trailer's count and sums and the header,\n"
    "all listed at once (member, loan, field, value and why), and beside them the warnings: a\n"
    "KOR number whose check digit is wrong, a loan date after today, a loan type a member holds\n"
    "twice. Nothing is written. Needs the login and a registered employer.\n"
    "\n"
    "  --month MMYYYY   the applicable month of the header (default: this month)\n"
    "  --json           print JSON for a script\n"
    "\n"
    "Exit status: 0 nothing would be refused (warnings are printed all the same), 1 something\n"
    "would be refused, 2 wrong usage.\n";

namespace {

void printLine(const char* kind, const diskette::CheckLine& l) {
    // A line is the kind, then the printed KOR number (left out with its separator when empty),
    // the name, the loan (left out when empty), and finally field, value and reason.
    std::string line =
        std::string(kind) + "  " + (l.korno.empty() ? "" : printedKor(l.korno) + "  ") + l.name;
    if (!l.loan.empty()) line += "  loan " + l.loan;
    line += "  " + l.field + " " + l.value + ": " + l.why;
    std::printf("%s\n", line.c_str());
}

// Prints one JSON array with objects separated by a comma and newline; every field goes through
// jsonString, empty ones included, so each object carries all six keys.
void printJson(const std::vector<diskette::CheckLine>& lines) {
    std::printf("[");
    bool first = true;
    for (const diskette::CheckLine& l : lines) {
        std::printf("%s{\"korno\":%s,\"name\":%s,\"loan\":%s,\"field\":%s,\"value\":%s,\"why\":%s}",
                    first ? "" : ",\n", jsonString(l.korno).c_str(), jsonString(l.name).c_str(),
                    jsonString(l.loan).c_str(), jsonString(l.field).c_str(), jsonString(l.value).c_str(),
                    jsonString(l.why).c_str());
        first = false;
    }
    std::printf("]");
}

}  // namespace

Exit checkCommand(const Environment& env, const std::vector<std::string>& words) {
    const Arguments args(words, {"--json"}, {"--month"});
    if (args.help()) {
        std::fputs(kCheckHelp, stdout);
        return Exit::Done;
    }
    // The command takes no positional arguments; any one is a usage error.
    args.expectPositional(0, "");
    const platform::DateTime now = env.clock->now();
    // Without --month the header month is the first of the clock's current month formatted
    // "MMYYYY"; with it, the given text goes through applicableMonth.
    const std::string month = args.value("--month")
                                  ? applicableMonth(*args.value("--month"))
                                  : text::formatDate(text::Date{now.year, now.month, 1}, "MMYYYY");
    const store::Session s = logIn(env);
    diskette::MonthCheck check;
    // Any exception from opening the database or checking becomes a Refused whose text is the
    // check error message and the cause joined by CR, which run prints on standard error with exit
    // 1.
    try {
        store::Database db = store::openLoanDatabase(env.folders.program);
        check = diskette::checkMonth(
            db, {s.employerNumber, s.employerNameText, month, text::Date{now.year, now.month, now.day}});
    } catch (const std::exception& e) {
        throw Refused(std::string(diskette::messages::kCheckError) + "\r" + e.what());
    }
    if (args.flag("--json")) {
        // The JSON object holds writable first, then the refusals and warnings arrays in the same
        // shape, and ends with a newline.
        std::printf("{\"writable\":%s,\"refusals\":", check.writable() ? "true" : "false");
        printJson(check.refusals);
        std::printf(",\"warnings\":");
        printJson(check.warnings);
        std::printf("}\n");
    } else {
        for (const diskette::CheckLine& l : check.refusals) printLine(diskette::messages::kRefused, l);
        for (const diskette::CheckLine& l : check.warnings) printLine(diskette::messages::kWarning, l);
        std::printf("%s\n",
                    diskette::messages::checkVerdict(check.refusals.size(), check.warnings.size()).c_str());
    }
    return check.writable() ? Exit::Done : Exit::Refused;
}

}  // namespace tav::cli
