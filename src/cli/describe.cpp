/*
 * Runs the describe command and provides the row helpers that diff shares. It reads one billing or
 * diskette file through readLoanFileAsTheProgramDoes, then prints its header, one line per loan
 * row, the totals and the trailer, either as aligned text or as one JSON object, optionally
 * masking KOR numbers and names. The database is never opened. The command exits Refused only when
 * a trailer exists and disagrees with the rows; a missing header or trailer is printed and still
 * ends Done, and read errors propagate as exceptions for run to report.
 */
#include "cli/describe.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "cli/output.h"
#include "records/file_messages.h"
#include "text/mask.h"
#include "text/strings.h"

namespace tav::cli {

const char* const kDescribeHelp =
    "Usage: kortav describe FILE [--mask] [--json]\n"
    "\n"
    "Reads a billing file or a diskette file as the program reads it and prints its header\n"
    "(employer, month), every loan row, the totals, and whether the trailer agrees with the rows.\n"
    "A file ending in a trailer that agrees with its rows read with their signs is one the\n"
    "program wrote and is read as Restore Backup reads it (the sign at 72 read); any other is\n"
    "read as Copy Billing reads it (the sign at 72 not read), so its totals are those the import\n"
    "stores. The database is not touched; no login is needed.\n"
    "\n"
    "  --mask   show only the last four digits of each KOR number and the initials of each name\n"
    "  --json   print JSON for a script\n"
    "\n"
    "Exit status: 0 read, 1 a line refused or a trailer that disagrees, 2 wrong usage.\n";

namespace {

// A loan date of "0" stands for no date and is shown blank in both the text and the JSON.
std::string loanDate(const records::DetailRecord& r) { return r.dategranted == "0" ? "" : r.dategranted; }

// Text shows the loan amount with digit grouping as the "#,##0" pattern asks, while the JSON uses
// "0" so it stays a bare number.
std::string loanAmount(const records::DetailRecord& r) { return text::formatNumber(r.loanamount, "#,##0"); }

void printText(const records::LoanFile& file, bool mask) {
    std::printf("File: %s\n", file.path.c_str());
    if (file.header) {
        std::printf("Employer: %s %s\n", printedKor(text::trim(file.header->erNum)).c_str(),
                    file.header->erName.c_str());
        std::printf("Billing month: %s\n", headerMonth(*file.header).c_str());
    } else {
        std::printf("No header (record 00).\n");
    }
    // These column widths match each row below: KOR 12, names 15, initial 2, type 1, date 8, and
    // the three amounts right-aligned in 9, 10 and 11, with remarks last and unpadded.
    std::printf("\n%-12s  %-15s  %-15s  %-2s  %-1s  %-8s  %9s  %10s  %11s  %s\n", "KOR Number", "Surname",
                "Given Name", "MI", "T", "Loan Dt", "Loan Amt", "Penalty", "Amount Paid", "R");
    for (const records::LoanRow& row : file.rows) {
        const records::DetailRecord& r = row.record;
        const ShownRow shown = shownRow(r, mask);
        std::printf("%s  %s  %s  %s  %s  %s  %9s  %10s  %11s  %s\n", text::leftJustify(shown.kor, 12).c_str(),
                    text::leftJustify(shown.surname, 15).c_str(),
                    text::leftJustify(shown.givenname, 15).c_str(),
                    text::leftJustify(shown.midinit, 2).c_str(), text::leftJustify(r.loantype, 1).c_str(),
                    text::leftJustify(loanDate(r), 8).c_str(), loanAmount(r).c_str(),
                    moneyText(r.penaltyamount).c_str(), moneyText(r.amountpaid).c_str(), r.remarks.c_str());
    }
    // The totals printed here are the file's own penalty and amountPaid fields; the trailer's
    // figures follow on the next line so the two can be compared.
    std::printf("\nRecords: %zu\nTotal penalty: %s\nTotal amount paid: %s\nTotal: %s\n", file.rows.size(),
                moneyText(file.penalty).c_str(), moneyText(file.amountPaid).c_str(),
                moneyText(file.total()).c_str());
    // Without a trailer there is nothing to compare against, so the text ends here and the command
    // exits Done.
    if (!file.trailer) {
        std::printf("No trailer (record 99).\n");
        return;
    }
    std::printf("Trailer (line %ld): %lld records, penalty %s, amount paid %s: %s\n", file.trailerLine,
                static_cast<long long>(file.trailer->count), moneyText(file.trailer->totalPenalty).c_str(),
                moneyText(file.trailer->totalPaid).c_str(),
                file.trailerAgrees() ? "agrees with the rows." : "DOES NOT agree with the rows.");
}

void printJson(const records::LoanFile& file, bool mask) {
    // The whole object is built as one string and written with a single fputs, ending in a
    // newline; header and trailer are JSON null when absent.
    std::string out =
        "{\"file\":" + jsonString(file.path.string()) + ",\"masked\":" + (mask ? "true" : "false");
    out += ",\"header\":";
    if (file.header) {
        out += "{\"employer\":" + jsonString(text::trim(file.header->erNum)) +
               ",\"employerName\":" + jsonString(file.header->erName) +
               ",\"month\":" + jsonString(headerMonth(*file.header)) + "}";
    } else {
        out += "null";
    }
    out += ",\"rows\":[";
    bool first = true;
    for (const records::LoanRow& row : file.rows) {
        const records::DetailRecord& r = row.record;
        const ShownRow shown = shownRow(r, mask);
        out += first ? "" : ",";
        first = false;
        out += "{\"line\":" + std::to_string(row.line) + ",\"korno\":" + jsonString(shown.kor) +
               ",\"surname\":" + jsonString(shown.surname) + ",\"givenname\":" + jsonString(shown.givenname) +
               ",\"midinit\":" + jsonString(shown.midinit) + ",\"loantype\":" + jsonString(r.loantype) +
               ",\"dategranted\":" + jsonString(loanDate(r)) +
               ",\"loanamount\":" + text::formatNumber(r.loanamount, "0") +
               ",\"penaltyamount\":" + moneyJson(r.penaltyamount) +
               ",\"amountpaid\":" + moneyJson(r.amountpaid) + ",\"remarks\":" + jsonString(r.remarks) + "}";
    }
    out += "],\"totals\":{\"records\":" + std::to_string(file.rows.size()) +
           ",\"penalty\":" + moneyJson(file.penalty) + ",\"amountPaid\":" + moneyJson(file.amountPaid) +
           ",\"total\":" + moneyJson(file.total()) + "},\"trailer\":";
    if (file.trailer) {
        out += "{\"line\":" + std::to_string(file.trailerLine) +
               ",\"records\":" + std::to_string(file.trailer->count) +
               ",\"penalty\":" + moneyJson(file.trailer->totalPenalty) +
               ",\"amountPaid\":" + moneyJson(file.trailer->totalPaid) +
               ",\"agrees\":" + (file.trailerAgrees() ? "true" : "false") + "}";
    } else {
        out += "null";
    }
    out += "}\n";
    std::fputs(out.c_str(), stdout);
}

}  // namespace

ShownRow shownRow(const records::DetailRecord& r, bool mask) {
    // Masking changes only the KOR number and the two names; the middle initial is shown as is
    // either way.
    if (!mask) return {printedKor(r.korno), r.surname, r.givenname, r.midinit};
    return {maskedKor(r.korno), maskedName(r.surname), maskedName(r.givenname), r.midinit};
}

std::string headerMonth(const records::HeaderRecord& header) {
    // A year or month not exactly two characters long is shown raw as month-year. Otherwise years
    // below 30 map to 20xx and the rest to 19xx: "04" gives 2004 and "95" gives 1995, and a
    // two-character year with no leading digit reads as 0 through atoi and gives 2000.
    if (header.year.size() != 2 || header.month.size() != 2) return header.month + "-" + header.year;
    const int yy = std::atoi(header.year.c_str());
    return header.month + "-" + std::to_string(yy < 30 ? 2000 + yy : 1900 + yy);
}

Exit describeCommand(const std::vector<std::string>& words) {
    const Arguments args(words, {"--mask", "--json"}, {});
    if (args.help()) {
        std::fputs(kDescribeHelp, stdout);
        return Exit::Done;
    }
    // Exactly one positional argument, the file path, is required before anything is read.
    args.expectPositional(1, "FILE");
    const records::LoanFile file = records::readLoanFileAsTheProgramDoes(args.positional()[0]);
    const bool mask = args.flag("--mask");
    if (args.flag("--json"))
        printJson(file, mask);
    else
        printText(file, mask);
    // The trailer mismatch is reported only after printing, so the reader sees the rows first;
    // stdout is flushed so the message on standard error comes after that output.
    if (file.trailer && !file.trailerAgrees()) {
        std::fflush(stdout);
        std::cerr << plainLines(records::messages::kTrailerMismatch +
                                records::messages::lineSuffix(file.trailerLine))
                  << "\n";
        return Exit::Refused;
    }
    return Exit::Done;
}

}  // namespace tav::cli
