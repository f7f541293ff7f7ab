/*
 * Tests the import, restore and totals commands and the password-file login that guards them,
 * using CliFixture's kortav helpers. Each refusal case takes a snapshot first, then checks that
 * nothing changed, that standard output is empty and that standard error holds the expected words.
 * month() builds the usual starting point: a registered employer, a pass.txt with a second user,
 * and the four-row billing file imported as that user.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "cli/cli_fixture.h"
#include "store/schema.h"
#include "support/table_rows.h"

namespace tav::cli {
namespace {

namespace fs = std::filesystem;

// Rows come back in rowid order, so rows()[0] is the billing file's first loan line.
constexpr const char* kRowsSql =
    "SELECT korno, surname, givenname, midinit, loantype, dategranted, loanamount, penaltyamount, "
    "amountpaid, "
    "remarks FROM tavtrndat ORDER BY rowid";

class TableCommands : public CliFixture {
  protected:
    std::vector<std::vector<std::string>> rows() const {
        store::Database db = store::openLoanDatabase(programDir());
        return testing::tableRows(db, kRowsSql);
    }
    // A registered employer, a second user in pass.txt and the billing file imported.
    void month() {
        registerEmployer();
        // pass.txt holds a guest line whose password is not the built-in tulip, a clerk line with
        // a third piece, and a line with no colon. The login cases below rely on each of these
        // lines.
        writeFile(workingDir() / "pass.txt", "guest:other\r\nclerk:s3cret:x\r\nnoline\r\n");
        fs::permissions(workingDir() / "pass.txt", fs::perms::owner_read | fs::perms::owner_write);
        // The password-file line clerk:s3cret has two pieces, while pass.txt's clerk line has
        // three, and this login must still succeed.
        const Outcome run = kortav({"--password-file", passwordFile("clerk:s3cret").string(), "import",
                                    data("billing_registered.txt").string()});
        ASSERT_EQ(run.exit, 0) << run.err;
    }
};

TEST_F(TableCommands, ImportReplacesTheTableAsCopyBillingDoes) {
    registerEmployer();
    const Outcome run = kortav({"--password-file", passwordFile("guest:tulip").string(), "import",
                                data("billing_registered.txt").string()});
    EXPECT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(run.out, "Copy Billing Records Done.\n4 loan rows from " +
                           data("billing_registered.txt").string() + ".\n");
    EXPECT_EQ(run.err, "");
    const auto table = rows();
    ASSERT_EQ(table.size(), 4u);
    // Figures come back as they were stored: 5000 and 0 without decimals, 123.45 as given, and the
    // date as 03/15/04.
    EXPECT_EQ(table[0], (std::vector<std::string>{"0102030405", "DELA CRUZ", "JUAN", "A", "S", "03/15/04",
                                                  "5000", "123.45", "0", "H"}));
    // A non-ASCII surname must come through the import unchanged.
    EXPECT_EQ(table[2][1], "PEÑA");
    // The first login made pass.txt as the login screen makes it.
    EXPECT_EQ(readFile(workingDir() / "pass.txt"), "guest:tulip\r\n");

    // A second import keeps the table it replaces.
    const Outcome again = kortav({"--password-file", passwordFile("guest:tulip").string(), "import",
                                  data("billing_other_employer.txt").string()});
    // A different employer's file is refused with exit 1. The header-only import that follows
    // empties the table, and --kept-tables then lists a saved table whose name starts with
    // tavtrndat-.
    EXPECT_EQ(again.exit, 1);
    const Outcome third = kortav({"--password-file", passwordFile("guest:tulip").string(), "import",
                                  data("billing-header-and-trailer-only.txt").string()});
    EXPECT_EQ(third.exit, 0) << third.err;
    EXPECT_TRUE(rows().empty());
    const Outcome kept = kortav({"--kept-tables"});
    EXPECT_NE(kept.out.find("tavtrndat-"), std::string::npos) << kept.out;
}

// Every refusal of the login leaves every file as it was and says why on standard error.
TEST_F(TableCommands, RefusedLoginsChangeNothing) {
    month();
    const std::string notAllowed = "You are not allowed to enter this system.\n";
    struct Case {
        const char* name;
        std::string line;
        unsigned mode;
        std::string err;  // the start of what standard error says
    };
    // Credentials that do not match give the not-allowed message. A password file that is
    // malformed, has two lines, or is readable by group or others gives a message starting "The
    // password file ". The 0640 and 0604 cases show that either read bit alone is enough to refuse
    // it.
    const std::vector<Case> cases = {
        {"wrong password", "clerk:wrong", 0600, notAllowed},
        {"password with the third piece", "clerk:s3cret:x", 0600, notAllowed},
        {"name in another case", "Clerk:s3cret", 0600, notAllowed},
        {"unknown user", "nobody:s3cret", 0600, notAllowed},
        {"empty user", ":s3cret", 0600, notAllowed},
        {"line without colon", "noline", 0600, "The password file "},
        {"guest with the file's password", "guest:other", 0600, notAllowed},
        {"group-readable file", "clerk:s3cret", 0640, "The password file "},
        {"world-readable file", "clerk:s3cret", 0604, "The password file "},
        {"two lines", "clerk:s3cret\nguest:tulip", 0600, "The password file "},
    };
    for (const Case& c : cases) {
        const fs::path file = passwordFile(c.line, c.mode);
        const auto start = snapshot();
        const Outcome run =
            kortav({"--password-file", file.string(), "import", data("billing-header-and-trailer-only.txt").string()});
        EXPECT_EQ(run.exit, 1) << c.name;
        // rfind at position 0 checks that standard error starts with the expected text.
        EXPECT_EQ(run.err.rfind(c.err, 0), 0u) << c.name << ": " << run.err;
        EXPECT_EQ(run.out, "") << c.name;
        EXPECT_EQ(snapshot(), start) << c.name;
    }
    // The mode refusal quotes the file's mode in octal.
    EXPECT_NE(kortav({"--password-file", passwordFile("clerk:s3cret", 0640).string(), "totals"})
                  .err.find("(mode 0640)"),
              std::string::npos);

    // A link to an owner-only file is refused too: the mode checked must be the file's own.
    const fs::path target = passwordFile("clerk:s3cret");
    // The link's target is owner-only, so only a check on the link itself can refuse it.
    fs::create_symlink(target, root / "link.txt");
    const Outcome linked = kortav({"--password-file", (root / "link.txt").string(), "totals"});
    EXPECT_EQ(linked.exit, 1);
    EXPECT_NE(linked.err.find("symbolic link"), std::string::npos) << linked.err;

    // Without a password file and without a terminal nobody is asked and nothing happens.
    const Outcome noTerminal = kortav({"totals"});
    EXPECT_EQ(noTerminal.exit, 1);
    EXPECT_NE(noTerminal.err.find("--password-file"), std::string::npos) << noTerminal.err;
    EXPECT_EQ(noTerminal.out, "");

    fs::remove(root / "link.txt");
    // After every refusal, the four imported rows are still there.
    EXPECT_EQ(rows().size(), 4u);
    // The accepted ones: a listed user with its password, guest with the built-in one.
    for (const char* line : {"clerk:s3cret", "guest:tulip"}) {
        // guest logs in with the built-in tulip; pass.txt's guest:other was refused above.
        const Outcome run = kortav({"--password-file", passwordFile(line).string(), "totals"});
        EXPECT_EQ(run.exit, 0) << line << run.err;
    }
}

TEST_F(TableCommands, RefusedImportsAndRestoresLeaveEverythingAsItWas) {
    month();
    fs::create_directories(programDir() / "BACKUP");
    const fs::path cut = root / "cut.txt";
    std::string backup = readFile(data("billing_registered.txt"));
    backup.replace(backup.find("99000400001239500301075"), 23, "99000300001239500301075");
    writeFile(cut, backup);
    struct Case {
        const char* command;
        fs::path file;
        std::string err;
    };
    // Each case is refused with its exact message: another employer's ID, a letter in a figure, an
    // empty file, a folder given as the file, and a trailer that disagrees with the details.
    const std::vector<Case> cases = {
        {"import", data("billing_other_employer.txt"),
         "Employer ID number from DISK is not equal to REGISTERED.\nCopy Billing is discontinued.\n"},
        {"import", data("billing-letter-in-loan-amount-line-3.txt"),
         "There is an invalid character (not numeric).\nPlease check loan amount, penalty amount and amount "
         "paid.\nLine 3.\n"},
        {"import", data("empty.txt"), data("empty.txt").string() + " is empty.\n"},
        {"import", root,
         root.string() + " is not a file that can be read (it is a folder, a device or a pipe).\n"},
        {"restore", cut,
         "The trailer (record 99) does not agree with the detail lines.\nThe file may be cut short or pieced "
         "together.\nLine 6.\n"},
    };
    for (const Case& c : cases) {
        const auto before = snapshot();
        const Outcome run =
            kortav({"--password-file", passwordFile("clerk:s3cret").string(), c.command, c.file.string()});
        EXPECT_EQ(run.exit, 1) << c.file;
        EXPECT_EQ(run.err, c.err) << c.file;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(snapshot(), before) << c.file;
    }
    EXPECT_EQ(rows().size(), 4u);
}

TEST_F(TableCommands, NothingIsDoneWithoutARegisteredEmployer) {
    const fs::path login = passwordFile("guest:tulip");
    const auto before = snapshot();
    const Outcome run =
        kortav({"--password-file", login.string(), "import", data("billing_registered.txt").string()});
    EXPECT_EQ(run.exit, 1);
    // The error names the missing empdet.txt, and no database is created.
    EXPECT_NE(run.err.find("empdet.txt is missing"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(programDir() / "tavdata.db"));
    // The login ran as the screen's does: pass.txt is made, nothing else.
    auto after = snapshot();
    // Snapshot keys are paths relative to the fixture root, so removing working/pass.txt leaves
    // exactly what the login made out of the comparison.
    after.erase("working/pass.txt");
    EXPECT_EQ(after, before);
}

TEST_F(TableCommands, TotalsShowTheSummary) {
    month();
    const std::vector<std::string> login{"--password-file", passwordFile("clerk:s3cret").string()};
    auto args = login;
    args.push_back("totals");
    const Outcome text = kortav(args);
    EXPECT_EQ(text.exit, 0) << text.err;
    // The amount due is the penalty plus the amount paid: 123.95 + 3,010.75 = 3,134.70.
    EXPECT_EQ(text.out,
              "Total EEs : 4\nTotal Penalty : 123.95\nTotal Amt Pd. : 3,010.75\nTotal Amt Due: 3,134.70\n");
    args.push_back("--json");
    const Outcome json = kortav(args);
    EXPECT_EQ(json.exit, 0) << json.err;
    // The JSON form keeps two decimals and drops the thousands comma.
    EXPECT_EQ(json.out, "{\"count\":4,\"penalty\":123.95,\"amountPaid\":3010.75,\"grandTotal\":3134.70}\n");
    // An extra positional argument is a usage error (exit 2).
    EXPECT_EQ(kortav({"--password-file", passwordFile("clerk:s3cret").string(), "totals", "extra"}).exit, 2);
}

TEST_F(TableCommands, HelpListsCommandsAndOptions) {
    const Outcome all = kortavBare({"--help"});
    EXPECT_EQ(all.exit, 0);
    // The top-level help must name every command and the global --password-file option.
    for (const char* command : {"import", "restore", "totals", "describe", "diff", "--password-file"})
        EXPECT_NE(all.out.find(command), std::string::npos) << command;
    struct Case {
        const char* command;
        const char* option;
    };
    // Each command's own help must start with "Usage: kortav" and contain a word particular to
    // that command, such as OLD NEW for diff.
    for (const Case& c : std::vector<Case>{{"import", "Copy Billing Records"},
                                           {"restore", "BACKUP"},
                                           {"totals", "--json"},
                                           {"describe", "--mask"},
                                           {"diff", "OLD NEW"}}) {
        const Outcome run = kortavBare({c.command, "--help"});
        EXPECT_EQ(run.exit, 0) << c.command;
        EXPECT_NE(run.out.find(c.option), std::string::npos) << c.command << run.out;
        EXPECT_EQ(run.out.rfind(std::string("Usage: kortav"), 0), 0u) << run.out;
    }
}

}  // namespace
}  // namespace tav::cli
