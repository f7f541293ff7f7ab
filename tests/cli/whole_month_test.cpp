#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "cli/cli_fixture.h"
#include "diskette/generated_message.h"
#include "forms/keys.h"
#include "platform/clock.h"
#include "qt/report_painter.h"
#include "store/schema.h"
#include "support/menu_fixture.h"
#include "support/table_rows.h"

namespace tav::cli {
namespace {

namespace fs = std::filesystem;
using forms::key::Down;
using forms::key::Escape;
using forms::key::Return;

// The text pdftotext reads from a PDF, page by page, as laid out; empty when it cannot run.
std::string pdfText(const fs::path& pdf) {
    const std::string command = "pdftotext -layout '" + pdf.string() + "' -";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string text;
    if (!pipe) return text;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe.get())) > 0;) text.append(buf, n);
    return text;
}

// Writes a report the screens showed as the preview's export writes it.
void exportShown(const forms::ReportDocument& document, const fs::path& pdf) {
    static int argc = 1;
    static char name[] = "tav_cli_tests";
    static char* argv[] = {name, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(argc, argv);
    ASSERT_TRUE(qt::exportReportPdf(document, QString::fromStdString(pdf.string())));
}

class WholeMonth : public testing::MenuFixture {
  protected:
    // The listing's heading carries today, which the command line reads from the system clock.
    WholeMonth() { clock.set(platform::SystemClock().now()); }
};

// The same billing file and the same receipt, once through the screens by keyboard and once by
// the command line in folders of its own: the two diskette files are the same bytes, and so are
// their kept copies, the loan tables, the Transmittal recorded and the text of the listing's and
// the Transmittal List's PDF files.
TEST_F(WholeMonth, TheCommandLineWritesTheFileAndReportsTheScreensWrite) {
    const fs::path billing = fs::path(TAV_TEST_DATA) / "billing_registered.txt";
    writeFile(disketteDir() / "BILL0506.TXT", readFile(billing));
    ui.onModal<app::FileMaintenanceMenu>("FileMaintenanceMenu", [this](app::FileMaintenanceMenu& menu) {
        copyBillingByKeyboard(menu, "Copy Billing Records Done.\r4 rows read.");
        menu.pressKey(Down);
        menu.pressKey(Down);
        // The file's KOR numbers do not carry the KOR rule's check digits: the check warns first.
        generateByKeyboard(menu, "062005", {"tr0001", "06152005", "3134.70", "0"},
                           diskette::generatedMessage(session.folders, "ACME0506.txt"), {}, true);
        // Back on the main menu, Report Generation: the listing, then the Transmittal List, printed.
        ui.onModal<app::MainMenu>("MainMenu", [this](app::MainMenu& main) {
            ui.onModal<app::FileMaintenanceMenu>(
                "FileMaintenanceMenu", [this](app::FileMaintenanceMenu& reports) {
                    ui.expectReport("Employee List");
                    reports.click(reports.firstOption);
                    reports.pressKey(Return);
                    ui.expectReport("Transmittal Report", testing::ScriptedUi::ReportAction::Print);
                    thenExit();
                    reports.click(reports.secondOption);
                    reports.pressKey(Return);
                });
            main.click(main.reportGenerationOption);
            main.click(main.okButton);
        });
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
    // The check before the receipt: the same warnings as the screen's report, and nothing refused.
    const Outcome checked = with({"check", "--month", "062005"});
    EXPECT_EQ(checked.exit, 0) << checked.err;
    ASSERT_FALSE(ui.reports().empty());
    const forms::ReportData& warned = ui.reports()[0].data;
    ASSERT_EQ(warned.rowCount(), 4u);
    for (std::size_t i = 0; i < warned.rowCount(); ++i)
        EXPECT_NE(checked.out.find("Warning  " + warned.value(i, "kor") + "  " + warned.value(i, "name")),
                  std::string::npos)
            << checked.out;
    const Outcome generated = with({"generate", "--month", "062005", "--sbr", "tr0001", "--date", "06152005",
                                    "--amount", "3134.70", "--reconciling", "0"});
    ASSERT_EQ(generated.exit, 0) << generated.err;

    EXPECT_EQ(readFile(cli.diskette / "ACME0506.TXT"), screens);
    EXPECT_EQ(readFile(cli.program / "ACME0506.txt"), readFile(programDir() / "ACME0506.txt"));
    EXPECT_EQ(readFile(cli.program / "BACKUP" / "ACME0506.txt"),
              readFile(programDir() / "BACKUP" / "ACME0506.txt"));

    // The listing and the Transmittal List: the same text in the PDF the preview exports and in the
    // one the command writes.
    const Outcome listed =
        with({"listing", "--month", "062005", "--pdf", (root / "cli-listing.pdf").string()});
    ASSERT_EQ(listed.exit, 0) << listed.err;
    const Outcome transmitted =
        with({"transmittal", "--month", "062005", "--sbr", "tr0001", "--date", "06152005", "--amount",
              "3134.70", "--pdf", (root / "cli-transmittal.pdf").string()});
    ASSERT_EQ(transmitted.exit, 0) << transmitted.err;
    ASSERT_EQ(ui.reports().size(), 3u);
    exportShown(ui.reports()[1], root / "screen-listing.pdf");
    exportShown(ui.reports()[2], root / "screen-transmittal.pdf");
    for (const char* report : {"listing", "transmittal"}) {
        SCOPED_TRACE(report);
        const std::string screen = pdfText(root / ("screen-" + std::string(report) + ".pdf"));
        EXPECT_NE(screen.find("ACME TRADING"), std::string::npos) << screen;
        EXPECT_EQ(pdfText(root / ("cli-" + std::string(report) + ".pdf")), screen);
    }

    // And each recorded the same: the loan rows, and the Transmittal once, as printed.
    store::Database viaScreens = store::openLoanDatabase(programDir());
    store::Database viaCommands = store::openLoanDatabase(cli.program);
    for (const char* rows :
         {"SELECT * FROM tavtrndat ORDER BY korno, rowid", "SELECT * FROM transreptbl ORDER BY rowid"})
        EXPECT_EQ(testing::tableRows(viaCommands, rows), testing::tableRows(viaScreens, rows)) << rows;
    EXPECT_EQ(testing::tableRows(viaScreens, "SELECT sbrno, prinstat FROM transreptbl"),
              (std::vector<std::vector<std::string>>{{"TR0001", "1"}}));

    // And the file reads back as what both wrote.
    const Outcome described = runKortav(cli, {"describe", (cli.diskette / "ACME0506.TXT").string()});
    EXPECT_EQ(described.exit, 0) << described.err;
    EXPECT_NE(described.out.find("agrees with the rows."), std::string::npos) << described.out;
}

}  // namespace
}  // namespace tav::cli
