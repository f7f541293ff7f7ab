// The modes of the files the program writes, and what it does with a symlink planted where one
// of them goes: members' data and passwords are owner-only whatever the umask, and no write,
// mode change or database open goes through a link.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "billing/import.h"
#include "billing/kept_tables.h"
#include "diskette/generated_message.h"
#include "diskette/generation.h"
#include "store/database.h"
#include "store/employer_file.h"
#include "store/schema.h"
#include "store/users_file.h"
#include "support/app_fixture.h"

namespace tav::app {
namespace {

namespace fs = std::filesystem;

// lstat reads a link's own mode rather than its target's; 01000000 lies outside the 07777 mask, so
// a missing path never matches any mode a test expects.
unsigned modeOf(const fs::path& p) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) return 01000000;
    return st.st_mode & 07777;
}

class FileModes : public testing::AppFixture {
  protected:
    // The tests expect this lookup to leave working/pass.txt behind.
    void lookUpGuest() {
        store::UserLookUp state;
        store::lookUpUser(workingDir(), "guest", state);
    }
    // The tests expect this write to leave program/empdet.txt behind.
    void writeEmployer() { store::EmployerFile(programDir()).write("1234567897:ACME TRADING:MAIN ST: :555"); }
    void seedRow(store::Database& db) {
        db.execute(
            "INSERT INTO tavtrndat (korno, surname, givenname, midinit, loantype, dategranted, loanamount, "
            "penaltyamount, amountpaid, remarks) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {"0102030405", "DELA CRUZ", "JUAN", "A", "S", "03/15/04", 25000.0, 1.10, 100.00, "H"});
    }
    // Copies the registered billing sample in and imports it in CopyBilling mode for employer
    // 1234567897, with KeptTables pointed at the program's folder for kept tables; the umask test
    // expects a replaced table kept there as BACKUP/tavtrndat-*.
    void importBilling(store::Database& db) {
        const fs::path bill = root / "in" / "BILL0406.TXT";
        fs::create_directories(bill.parent_path());
        fs::copy_file(fs::path(TAV_TEST_DATA) / "billing_registered.txt", bill);
        const billing::ImportResult result = billing::importLoanFile(
            db, bill, store::ChooserMode::CopyBilling, std::string("1234567897"),
            billing::KeptTables{billing::keptTablesFolder(programDir()), clock.now()});
        ASSERT_EQ(result.kind, billing::ImportResult::Kind::Done) << result.message;
    }
    // Month "062005" with name "ABCD" gives the file ABCD0506; balInd with agreeing zero amounts
    // sends generation straight to the writer, and only the generated message is expected.
    void generate() {
        session.employerNumber = "1234567897";
        session.employerNameText = "ACME TRADING                  ";
        session.applicMonth = "062005";
        session.diskFileName = "ABCD";
        session.programFolderPath = programDir().string();
        session.balInd = true;
        session.prevSBRAmt = "0.00";
        session.prevSBRRecon = "0";
        ui.expectMsg(diskette::generatedMessage(session.folders, "ABCD0506.txt"));
        diskette::generateDisketteFile(context);
        ui.verifyDone();
    }

    // Every file and folder below the program, working and diskette folders, with its mode.
    std::map<std::string, unsigned> modes() const {
        std::map<std::string, unsigned> out;
        for (const fs::path& top : {programDir(), workingDir(), disketteDir()})
            for (const fs::directory_entry& e : fs::recursive_directory_iterator(top))
                out[fs::relative(e.path(), root).string()] = modeOf(e.path());
        return out;
    }
};

class FileModesUnderUmask : public FileModes, public ::testing::WithParamInterface<mode_t> {};

TEST_P(FileModesUnderUmask, EveryFileWithMembersDataIsOwnerOnlyAndBackupTheOwnersAlone) {
    // The umask is set only for the writes and restored before anything is checked; 0 and 077 must
    // give the same modes.
    const mode_t old = ::umask(GetParam());
    lookUpGuest();
    writeEmployer();
    {
        store::Database db = store::openLoanDatabase(programDir());
        seedRow(db);
        importBilling(db);
    }
    generate();
    ::umask(old);

    std::map<std::string, unsigned> got = modes();
    std::string kept;
    // The kept table's name ends in a part not known beforehand, so it is found by its prefix and
    // then added to the expected map.
    for (const auto& [name, mode] : got)
        if (name.rfind("program/BACKUP/tavtrndat-", 0) == 0) kept = name;
    ASSERT_FALSE(kept.empty()) << "the import kept the table it replaced";
    const std::map<std::string, unsigned> expected = {
        {"working/pass.txt", 0600},
        {"program/empdet.txt", 0600},
        {"program/tavdata.db", 0600},
        {"program/ABCD0506.txt", 0600},
        {"program/BACKUP", 0700},
        {"program/BACKUP/ABCD0506.txt", 0600},
        {kept, 0600},
        {"A/ABCD0506.TXT", 0600},
    };
    // Exact equality: every file and folder written must appear here with its mode, and no other
    // may exist.
    EXPECT_EQ(got, expected);
}

INSTANTIATE_TEST_SUITE_P(Umasks, FileModesUnderUmask, ::testing::Values(mode_t{0}, mode_t{077}),
                         [](const ::testing::TestParamInfo<mode_t>& info) {
                             return info.param == 0 ? std::string("Umask000") : std::string("Umask077");
                         });

// A BACKUP folder an earlier version left open to all is closed when the program writes there.
TEST_F(FileModes, AnExistingBackupFolderOfOursIsMadeOwnerOnly) {
    fs::create_directories(programDir() / "BACKUP");
    // Replacing the permissions with all gives 0777, open to everyone.
    fs::permissions(programDir() / "BACKUP", fs::perms::all, fs::perm_options::replace);
    writeEmployer();
    {
        store::Database db = store::openLoanDatabase(programDir());
        seedRow(db);
    }
    generate();
    EXPECT_EQ(modeOf(programDir() / "BACKUP"), 0700u);
    EXPECT_EQ(modeOf(programDir() / "BACKUP" / "ABCD0506.txt"), 0600u);
}

// Only the database file itself may not be a link: a program folder reached through one (a
// home folder on another disk) opens as any other.
TEST_F(FileModes, ADatabaseInAFolderReachedThroughALinkOpens) {
    // The same program folder reached through a directory link.
    fs::create_directory_symlink(programDir(), root / "linked");
    {
        store::Database db = store::openLoanDatabase(root / "linked");
        seedRow(db);
    }
    // Reopened by its real path, the table holds the one row, so the open through the link wrote
    // into the same file.
    store::Database db = store::openLoanDatabase(programDir());
    store::Statement count = db.prepare("SELECT count(*) FROM tavtrndat");
    ASSERT_TRUE(count.step());
    EXPECT_EQ(count.integer(0), 1);
}

// A symlink placed where the program writes, together with the action that should meet it.
struct PlantedLink {
    const char* what;
    const char* link;  // below the root
    bool dangling;
    // What the program does there; returns the message of a refusal, empty when it went on.
    std::function<std::string(FileModes&)> act;
    // When true, the action must succeed and leave a regular file of mode 0600; when false, its
    // refusal must mention "symbolic link" and the link must remain.
    bool replaced;  // the link gives way to a regular file of our own
};

void PrintTo(const PlantedLink& c, std::ostream* os) { *os << c.what; }

class PlantedLinks : public FileModes, public ::testing::WithParamInterface<PlantedLink> {
  public:
    using FileModes::generate;
    using FileModes::lookUpGuest;
    using FileModes::seedRow;
    using FileModes::writeEmployer;
    fs::path program() const { return programDir(); }
};

// act takes a FileModes&, so each helper casts to PlantedLinks, which makes the protected helpers
// public; they are only used as that suite's parameters.
std::string openDatabase(FileModes& f) {
    try {
        store::openLoanDatabase(static_cast<PlantedLinks&>(f).program());
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

// Returns empty because generate checks its own message through verifyDone.
std::string generateWithARow(FileModes& f) {
    auto& t = static_cast<PlantedLinks&>(f);
    t.writeEmployer();
    {
        store::Database db = store::openLoanDatabase(t.program());
        t.seedRow(db);
    }
    t.generate();
    return {};
}

std::string saveEmployer(FileModes& f) {
    static_cast<PlantedLinks&>(f).writeEmployer();
    return {};
}

std::string lookUpUser(FileModes& f) {
    try {
        static_cast<PlantedLinks&>(f).lookUpGuest();
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

// The file the link points to keeps its bytes and its mode (0666 here), and nothing is created
// where a dangling link points.
TEST_P(PlantedLinks, AreNeverFollowed) {
    const PlantedLink& c = GetParam();
    const fs::path outside = root / "outside.txt";
    const fs::path link = root / c.link;
    if (!c.dangling) {
        writeFile(outside, "not the program's\n");
        fs::permissions(outside, static_cast<fs::perms>(0666), fs::perm_options::replace);
    }
    // For pass.txt the target holds a guest line instead, and the check below expects that line to
    // be left unchanged.
    if (std::string(c.link) == "working/pass.txt") writeFile(outside, "guest:tulip\r\n");
    fs::create_directories(link.parent_path());
    fs::create_symlink(outside, link);

    const std::string refusal = c.act(*this);

    if (c.dangling) {
        // symlink_status reports the path itself, so any file created at the target would be seen.
        EXPECT_FALSE(fs::exists(fs::symlink_status(outside))) << "a dangling link's target is never made";
    } else {
        EXPECT_EQ(modeOf(outside), 0666u);
        EXPECT_EQ(readFile(outside),
                  std::string(c.link) == "working/pass.txt" ? "guest:tulip\r\n" : "not the program's\n");
    }
    if (c.replaced) {
        EXPECT_TRUE(refusal.empty()) << refusal;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(link)));
        EXPECT_EQ(modeOf(link), 0600u);
    } else {
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_NE(refusal.find("symbolic link"), std::string::npos) << refusal;
        // A refusal for the journal must name the journal's path, not just the database's.
        if (link.filename() == "tavdata.db-journal") {
            EXPECT_NE(refusal.find(link.string()), std::string::npos) << "names the journal: " << refusal;
        }
    }
}

// The database and its journal are refused whether the link has a target or dangles; the diskette
// files and empdet.txt are replaced by files of our own, and pass.txt is refused.
INSTANTIATE_TEST_SUITE_P(
    Links, PlantedLinks,
    ::testing::Values(
        PlantedLink{"tavdata.db to a file", "program/tavdata.db", false, openDatabase, false},
        PlantedLink{"tavdata.db dangling", "program/tavdata.db", true, openDatabase, false},
        PlantedLink{"tavdata.db-journal to a file", "program/tavdata.db-journal", false, openDatabase, false},
        PlantedLink{"tavdata.db-journal dangling", "program/tavdata.db-journal", true, openDatabase, false},
        PlantedLink{"diskette file in the program folder", "program/ABCD0506.txt", false, generateWithARow,
                    true},
        PlantedLink{"diskette file in BACKUP", "program/BACKUP/ABCD0506.txt", false, generateWithARow, true},
        PlantedLink{"diskette file on the diskette", "A/ABCD0506.TXT", false, generateWithARow, true},
        PlantedLink{"empdet.txt to a file", "program/empdet.txt", false, saveEmployer, true},
        PlantedLink{"empdet.txt dangling", "program/empdet.txt", true, saveEmployer, true},
        PlantedLink{"pass.txt", "working/pass.txt", false, lookUpUser, false}));

}  // namespace
}  // namespace tav::app
