/*
 * Dispatches the batch command line: the first word picks an entry from a fixed table of command
 * names and functions, the remaining words go to that function, and its Exit or thrown exception
 * becomes the process exit code. A UsageError gives 2 with a pointer to that command's --help, any
 * other std::exception gives 1 with its message on standard error, and an unknown or missing
 * command gives 2 followed by the command list.
 */
#include "cli/command_line.h"

#include <cstdio>
#include <exception>
#include <iostream>

#include "cli/arguments.h"
#include "cli/check.h"
#include "cli/describe.h"
#include "cli/diff.h"
#include "cli/history.h"
#include "cli/month_commands.h"
#include "cli/output.h"
#include "cli/table_commands.h"

namespace tav::cli {

const char* const kCommandsHelp =
    "Commands (each has its own --help; FOLDERS are --program-folder DIR --diskette-folder DIR):\n"
    "  import FILE                       Copy Billing Records from the agency's billing file\n"
    "  restore FILE                      Restore Backup from a generated diskette file\n"
    "  totals [--json]                   the loan table's summary, as File Update shows it\n"
    "  history [--month MMYYYY] [--json] every change recorded in the loan database\n"
    "  check [--month MMYYYY] [--json]   what generation would refuse, and what to look at\n"
    "  generate --month MMYYYY --sbr NUMBER --date MMDDYYYY --amount AMOUNT\n"
    "           [--reconciling AMOUNT [--fee|--misclassified]]\n"
    "                                    reconcile the receipt and write the diskette file\n"
    "  listing --month MMYYYY --pdf OUT.pdf\n"
    "                                    the detailed employee loan listing as PDF\n"
    "  transmittal --month MMYYYY --sbr NUMBER --date MMDDYYYY --amount AMOUNT --pdf OUT.pdf\n"
    "                                    record and print the Transmittal List as PDF\n"
    "  describe FILE [--mask] [--json]   print a billing or diskette file\n"
    "  diff OLD NEW [--mask]             compare two such files by member and loan\n"
    "  diff --table OLD [--mask]         the loan table against the file OLD\n"
    "Every command but describe and diff (without --table) needs the login and a registered employer.\n"
    "Exit status: 0 done; 1 refused, the message on standard error; 2 wrong usage.\n";

namespace {

// Pairs a command word with the function that runs it on the words after it.
struct Command {
    const char* name;
    Exit (*run)(const Environment&, const std::vector<std::string>&);
};

// describe needs no Environment, so a lambda with no captures adapts it; only a capture-free
// lambda converts to the plain function pointer the table holds.
const Command kCommands[] = {
    {"import", importCommand},
    {"restore", restoreCommand},
    {"totals", totalsCommand},
    {"history", historyCommand},
    {"check", checkCommand},
    {"generate", generateCommand},
    {"listing", listingCommand},
    {"transmittal", transmittalCommand},
    {"describe", [](const Environment&, const std::vector<std::string>& w) { return describeCommand(w); }},
    {"diff", diffCommand},
};

// Linear search in table order; nullptr for an unknown name is what both isCommand and run test.
const Command* find(std::string_view name) {
    for (const Command& c : kCommands)
        if (name == c.name) return &c;
    return nullptr;
}

void refusal(const std::string& message) { std::cerr << plainLines(message) << "\n"; }

}  // namespace

bool isCommand(std::string_view word) { return find(word) != nullptr; }

int run(const Environment& env, const std::vector<std::string>& words) {
    const Command* command = words.empty() ? nullptr : find(words[0]);
    if (command == nullptr) {
        std::cerr << "kortav: unknown command\n\n" << kCommandsHelp;
        return static_cast<int>(Exit::Usage);
    }
    const std::vector<std::string> rest(words.begin() + 1, words.end());
    try {
        // stdout is flushed before and after the command, and before any error goes to cerr, so
        // printed output and error text keep their order when both streams go to one terminal or
        // file.
        std::fflush(stdout);
        const Exit exit = command->run(env, rest);
        std::fflush(stdout);
        return static_cast<int>(exit);
    } catch (const UsageError& e) {
        std::fflush(stdout);
        std::cerr << "kortav " << command->name << ": " << e.what() << " (see kortav " << command->name
                  << " --help)\n";
        return static_cast<int>(Exit::Usage);
    } catch (const std::exception& e) {
        std::fflush(stdout);
        // The refusal text passes through plainLines before printing, since messages may hold
        // CR-separated lines as the screens show them.
        refusal(e.what());
        return static_cast<int>(Exit::Refused);
    }
}

}  // namespace tav::cli
