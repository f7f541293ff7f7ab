#include "cli/diff.h"

#include <cstdio>
#include <map>
#include <tuple>

#include "cli/describe.h"
#include "cli/loan_file.h"
#include "cli/output.h"
#include "text/mask.h"
#include "text/strings.h"

namespace tav::cli {

const char* const kDiffHelp =
    "Usage: kortav diff OLD NEW [--mask]\n"
    "\n"
    "Compares two billing or diskette files by member and loan (KOR number, loan type and loan\n"
    "date): the loans new in NEW, the loans gone from it, and the loans changed, with each\n"
    "changed field's old and new value; then the totals of each file. The database is not\n"
    "touched; no login is needed.\n"
    "\n"
    "  --mask   show only the last four digits of each KOR number and the initials of each name\n"
    "\n"
    "Exit status: 0 the same loans, 1 the files differ or one cannot be read, 2 wrong usage.\n";

namespace {

using Key = std::tuple<std::string, std::string, std::string, int>;  // korno, type, date, occurrence

std::map<Key, const records::DetailRecord*> byLoan(const LoanFile& file) {
    std::map<Key, const records::DetailRecord*> out;
    std::map<std::tuple<std::string, std::string, std::string>, int> seen;
    for (const LoanFile::Row& row : file.rows) {
        const records::DetailRecord& r = row.record;
        int& n = seen[{r.korno, r.loantype, r.dategranted}];
        out[{r.korno, r.loantype, r.dategranted, n++}] = &r;
    }
    return out;
}

std::string member(const records::DetailRecord& r, bool mask) {
    const ShownRow s = shownRow(r, mask);
    std::string loan = text::trim(r.loantype + " " + (r.dategranted == "0" ? "" : r.dategranted));
    return s.kor + "  " + s.surname + ", " + s.givenname + (s.midinit.empty() ? "" : " " + s.midinit) +
           "  loan " + (loan.empty() ? "(no type, no date)" : loan);
}

struct Field {
    const char* name;
    std::string (*value)(const records::DetailRecord&, bool mask);
};

const Field kFields[] = {
    {"surname", [](const records::DetailRecord& r, bool m) { return shownRow(r, m).surname; }},
    {"given name", [](const records::DetailRecord& r, bool m) { return shownRow(r, m).givenname; }},
    {"middle initial", [](const records::DetailRecord& r, bool) { return r.midinit; }},
    {"loan amount",
     [](const records::DetailRecord& r, bool) { return text::formatNumber(r.loanamount, "#,##0"); }},
    {"penalty", [](const records::DetailRecord& r, bool) { return moneyText(r.penaltyamount); }},
    {"amount paid", [](const records::DetailRecord& r, bool) { return moneyText(r.amountpaid); }},
    // A line that ends before the remark and a blank remark both carry none.
    {"remark", [](const records::DetailRecord& r, bool) { return text::trim(r.remarks); }},
};

std::string fileLine(const LoanFile& f) {
    std::string out = f.path.string();
    if (f.header)
        out += "  (employer " + printedKor(text::trim(f.header->erNum)) + ", month " +
               headerMonth(*f.header) + ")";
    return out;
}

}  // namespace

Exit diffCommand(const std::vector<std::string>& words) {
    const Arguments args(words, {"--mask"}, {});
    if (args.help()) {
        std::fputs(kDiffHelp, stdout);
        return Exit::Done;
    }
    args.expectPositional(2, "OLD and NEW");
    const bool mask = args.flag("--mask");
    const LoanFile before = readLoanFile(args.positional()[0]);
    const LoanFile after = readLoanFile(args.positional()[1]);
    const auto oldLoans = byLoan(before);
    const auto newLoans = byLoan(after);

    std::printf("Old: %s\nNew: %s\n", fileLine(before).c_str(), fileLine(after).c_str());
    int added = 0, gone = 0, changed = 0;
    for (const auto& [key, r] : newLoans) {
        if (oldLoans.count(key)) continue;
        std::printf("New loan:   %s\n", member(*r, mask).c_str());
        ++added;
    }
    for (const auto& [key, r] : oldLoans) {
        if (newLoans.count(key)) continue;
        std::printf("Gone loan:  %s\n", member(*r, mask).c_str());
        ++gone;
    }
    for (const auto& [key, was] : oldLoans) {
        auto it = newLoans.find(key);
        if (it == newLoans.end()) continue;
        const records::DetailRecord& now = *it->second;
        bool shown = false;
        for (const Field& field : kFields) {
            // Compared unmasked, so a change hidden by the mask is still a change.
            if (field.value(*was, false) == field.value(now, false)) continue;
            if (!shown) std::printf("Changed:    %s\n", member(now, mask).c_str());
            shown = true;
            std::printf("    %s: \"%s\" -> \"%s\"\n", field.name, field.value(*was, mask).c_str(),
                        field.value(now, mask).c_str());
        }
        changed += shown ? 1 : 0;
    }
    std::printf("\n%-18s %16s %16s\n", "Totals", "old", "new");
    std::printf("%-18s %16zu %16zu\n", "Records", before.rows.size(), after.rows.size());
    std::printf("%-18s %16s %16s\n", "Penalty", moneyText(before.penalty).c_str(),
                moneyText(after.penalty).c_str());
    std::printf("%-18s %16s %16s\n", "Amount paid", moneyText(before.amountPaid).c_str(),
                moneyText(after.amountPaid).c_str());
    std::printf("%-18s %16s %16s\n", "Total", moneyText(before.total()).c_str(),
                moneyText(after.total()).c_str());
    if (added + gone + changed == 0) {
        std::printf("\nThe files hold the same loans.\n");
        return Exit::Done;
    }
    std::printf("\nThe files differ: %d new, %d gone, %d changed.\n", added, gone, changed);
    return Exit::Refused;
}

}  // namespace tav::cli
