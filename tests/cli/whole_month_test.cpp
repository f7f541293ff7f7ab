#include <gtest/gtest.h>

#include <filesystem>

#include "cli/cli_fixture.h"
#include "diskette/generated_message.h"
#include "forms/keys.h"
#include "store/schema.h"
#include "support/menu_fixture.h"
#include "support/table_rows.h"

namespace tav::cli {
namespace {

namespace fs = std::filesystem;
using forms::key::Down;
using forms::key::Escape;
using forms::key::Return;

class WholeMonth : public testing::MenuFixture {};

// The same billing file and the same receipt, once through the screens by keyboard and once by
// the command line in folders of its own: the two diskette files are the same bytes, and so are
// their kept copies and the loan tables.
TEST_F(WholeMonth, TheCommandLineWritesTheFileTheScreensWrite) {
    const fs::path billing = fs::path(TAV_TEST_DATA) / "billing_registered.txt";
    writeFile(disketteDir() / "BILL0506.TXT", readFile(billing));
    ui.onModal<app::FileMaintenanceMenu>("FileMaintenanceMenu", [this](app::FileMaintenanceMenu& menu) {
        copyBillingByKeyboard(menu, "Copy Billing Records Done.\r4 rows read.");
        menu.pressKey(Down);
        menu.pressKey(Down);
        generateByKeyboard(menu, "062005", {"tr0001", "06152005", "3134.70", "0"},
                           diskette::generatedMessage(session.folders, "ACME0506.txt"));
        thenExit();
        menu.pressKey(Escape);
    });
    expectProgramEnd([this] { openMainMenu().pressKey(Return); });
    ui.verifyDone();
    const std::string screens = readFile(disketteDir() / "ACME0506.TXT");
    ASSERT_FALSE(screens.empty());

    platform::Folders cli{root / "cli" / "program", root / "cli" / "working", root / "cli" / "A"};
    for (const fs::path& folder : {cli.program, cli.working, cli.diskette}) fs::create_directories(folder);
    writeFile(cli.program / "empdet.txt", readFile(programDir() / "empdet.txt"));
    writeFile(root / "login", "guest:tulip\n");
    fs::permissions(root / "login", fs::perms::owner_read);
    const std::vector<std::string> login{"--password-file", (root / "login").string()};
    auto with = [&](std::vector<std::string> args) {
        args.insert(args.begin(), login.begin(), login.end());
        return runKortav(cli, args);
    };
    const Outcome imported = with({"import", billing.string()});
    ASSERT_EQ(imported.exit, 0) << imported.err;
    const Outcome totals = with({"totals"});
    EXPECT_NE(totals.out.find("Total Amt Due: 3,134.70"), std::string::npos) << totals.out;
    const Outcome generated = with({"generate", "--month", "062005", "--sbr", "tr0001", "--date", "06152005",
                                    "--amount", "3134.70", "--reconciling", "0"});
    ASSERT_EQ(generated.exit, 0) << generated.err;

    EXPECT_EQ(readFile(cli.diskette / "ACME0506.TXT"), screens);
    EXPECT_EQ(readFile(cli.program / "ACME0506.txt"), readFile(programDir() / "ACME0506.txt"));
    EXPECT_EQ(readFile(cli.program / "BACKUP" / "ACME0506.txt"),
              readFile(programDir() / "BACKUP" / "ACME0506.txt"));
    const char* rows = "SELECT * FROM tavtrndat ORDER BY korno, rowid";
    store::Database viaScreens = store::openLoanDatabase(programDir());
    store::Database viaCommands = store::openLoanDatabase(cli.program);
    EXPECT_EQ(testing::tableRows(viaCommands, rows), testing::tableRows(viaScreens, rows));

    // And the file reads back as what both wrote.
    const Outcome described = runKortav(cli, {"describe", (cli.diskette / "ACME0506.TXT").string()});
    EXPECT_EQ(described.exit, 0) << described.err;
    EXPECT_NE(described.out.find("agrees with the rows."), std::string::npos) << described.out;
}

}  // namespace
}  // namespace tav::cli
