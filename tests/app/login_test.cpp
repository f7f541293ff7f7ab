/*
 * Tests the login screen against a scripted UI: the user file in the working folder (created,
 * hidden, made owner-only, read line by line), the employer file that must sit in the program
 * folder before the main menu opens, and the key rules of the fields and buttons. Most tests go
 * through attempt(), which fills both fields and presses Enter, then judges the outcome only by
 * whether the refusal message was the last one shown. Each test starts from SetUp's employer file,
 * so an accepted login goes straight to the main menu.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "app/about_box.h"
#include "app/login_screen.h"
#include "app/main_menu.h"
#include "employer/employer_screen.h"
#include "employer/unprivileged.h"
#include "forms/keys.h"
#include "platform/attributes.h"
#include "support/app_fixture.h"
#include "support/open_watcher.h"

namespace tav::app {
namespace {

namespace fs = std::filesystem;
using forms::Buttons;
using forms::Icon;
using forms::key::Escape;
using forms::key::Return;
using forms::key::Tab;

// Text of the refusal message; attempt() compares the last shown message against it, so both must
// match exactly.
constexpr const char* kRefused = "You are not allowed to enter this system.";

class Login : public testing::AppFixture {
  protected:
    // A registered employer, so that an accepted login goes straight to the main menu. The
    // program folder is not the working folder: the employer file is looked for where it lives.
    void SetUp() override {
        writeFile(programDir() / "empdet.txt", "1234567897:ACME:MAIN ST                       : :\r\n");
    }

    fs::path passFile() const { return workingDir() / "pass.txt"; }

    LoginScreen& open() {
        auto& form = screens.get<LoginScreen>();
        form.show();
        return form;
    }

    // Types the name, leaves the field by Tab, types the password and presses Enter.
    // True when the login was accepted.
    bool attempt(const std::string& user, const std::string& password) {
        auto& form = open();
        form.typeText(user);
        form.pressKey(Tab);
        form.typeText(password);
        bool accepted = false;
        try {
            form.pressKey(Return);
        } catch (const forms::ProgramEnded&) {
        }
        // Accepted means either no message was shown at all or the last one was something other
        // than the refusal; an ended program also falls through to this check.
        accepted = ui.shown().empty() || ui.shown().back().text != kRefused;
        return accepted;
    }
};

TEST_F(Login, MissingUserFileIsCreatedWithTheDefaultUserAndHidden) {
    EXPECT_TRUE(attempt("guest", "tulip"));
    EXPECT_EQ(readFile(passFile()), "guest:tulip\r\n");
    EXPECT_TRUE(platform::isHidden(passFile()));
}

// The file holds passwords: created under the widest umask, it is never open while others could
// read it, and no temporary file is left beside it.
TEST_F(Login, NewUserFileIsOwnerOnlyFromItsFirstByte) {
    // With the umask at zero, any group or other bits the code asks for would reach the file, so
    // the check below shows that owner-only is the mode the code itself requests.
    const mode_t oldMask = ::umask(0);
    testing::OpenWatcher watcher(workingDir());
    const bool accepted = attempt("guest", "tulip");
    const std::vector<testing::OpenWatcher::Seen> seen = watcher.stop();
    ::umask(oldMask);

    EXPECT_TRUE(accepted);
    EXPECT_TRUE(platform::isHidden(passFile()));
    ASSERT_FALSE(seen.empty()) << "the watcher saw nothing (exact: " << watcher.exact() << ")";
    // Every open of a file in the working folder is checked, temporary files included; 077 covers
    // all group and other permission bits.
    for (const auto& s : seen)
        EXPECT_EQ(s.mode & 077, 0u) << s.name << " was open with mode " << std::oct << s.mode;
    // Exactly one entry must remain in the working folder: the user file itself.
    EXPECT_EQ(std::distance(fs::directory_iterator(workingDir()), fs::directory_iterator()), 1)
        << "no temporary file is left";
}

// A symlink planted where the file is missing once carried the password to its target.
TEST_F(Login, APlantedLinkIsReplacedNotFollowed) {
    const fs::path elsewhere = root / "elsewhere.txt";
    // The link's target does not exist yet; if the write followed the link, the target would
    // appear, which the next check rules out.
    fs::create_symlink(elsewhere, passFile());
    EXPECT_TRUE(attempt("guest", "tulip"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(elsewhere))) << "the link was followed";
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(passFile())));
    EXPECT_EQ(readFile(passFile()), "guest:tulip\r\n");
    EXPECT_TRUE(platform::isHidden(passFile()));
}

TEST_F(Login, RegisteredEmployerLeadsStraightToTheMainMenuShownNotModal) {
    ASSERT_NE(programDir(), workingDir());
    ASSERT_FALSE(fs::exists(workingDir() / "empdet.txt"));
    EXPECT_TRUE(attempt("guest", "tulip"));
    auto* menu = screens.find<MainMenu>();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_FALSE(menu->isModal());
    EXPECT_EQ(menu->header.employerNameLabel.caption, "ACME");
    EXPECT_FALSE(screens.find<LoginScreen>());
    // rfind with a start of 0 tests whether the step begins with "modal:", so no step in the log
    // may be a modal showing.
    for (const std::string& step : ui.log()) EXPECT_NE(step.rfind("modal:", 0), 0u) << step;
}

TEST_F(Login, WithoutEmployerFileInTheProgramFolderTheRegistrationOpensFirst) {
    fs::remove(programDir() / "empdet.txt");
    writeFile(workingDir() / "empdet.txt", "1234567897:ACME:MAIN ST                       : :\r\n");
    std::string caption;
    // The handler runs when the registration screen is shown modally; writing the employer file
    // there means the main menu finds it later.
    ui.onModal<employer::EmployerScreen>("EmployerScreen", [&](employer::EmployerScreen& f) {
        caption = f.caption;
        // Registered now, so the main menu's own load does not ask again.
        writeFile(programDir() / "empdet.txt", "1234567897:ACME:MAIN ST                       : :\r\n");
        f.closeByFrame();
    });
    EXPECT_TRUE(attempt("guest", "tulip"));
    ui.verifyDone();
    EXPECT_EQ(caption, "Registration of Employer");
    const std::vector<std::string>& log = ui.log();
    // Comparing the positions of the two log steps proves that the registration was shown before
    // the main menu.
    auto registration = std::find(log.begin(), log.end(), "modal:EmployerScreen");
    auto menu = std::find(log.begin(), log.end(), "show:MainMenu");
    ASSERT_NE(registration, log.end());
    ASSERT_NE(menu, log.end());
    EXPECT_LT(registration, menu);
}

struct LookUpCase {
    const char* what;
    std::string file;
    const char* user;
    const char* password;
    bool accepted;
};

// gtest calls this to name each case, so failure output shows the case's description rather than
// its bytes.
void PrintTo(const LookUpCase& c, std::ostream* os) { *os << c.what; }

class LoginLookUp : public Login, public ::testing::WithParamInterface<LookUpCase> {};

TEST_P(LoginLookUp, FollowsTheUserFile) {
    const LookUpCase& c = GetParam();
    writeFile(passFile(), c.file);
    // Only refused cases tell the scripted UI to expect the refusal message; accepted cases expect
    // none.
    if (!c.accepted) ui.expectMsg(kRefused);
    EXPECT_EQ(attempt(c.user, c.password), c.accepted) << c.what;
    EXPECT_TRUE(platform::isHidden(passFile())) << c.what;
}

// The cases read as pairs: guest is accepted with tulip even when its line says secret, only the
// first line of a repeated name counts, and any of CR, LF or CRLF ends a line. The NUL case passes
// the length 15 so the string keeps the bytes after the embedded NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoginLookUp,
    ::testing::Values(
        LookUpCase{"guest always has the built-in password", "guest:secret\r\n", "guest", "tulip", true},
        LookUpCase{"guest's own second piece is not its password", "guest:secret\r\n", "guest", "secret",
                   false},
        LookUpCase{"the first line of a user counts", "ana:one\r\nana:two\r\n", "ana", "one", true},
        LookUpCase{"a second line of a user is never reached", "ana:one\r\nana:two\r\n", "ana", "two", false},
        LookUpCase{"names are case-sensitive", "Guest:own\r\n", "Guest", "own", true},
        LookUpCase{"another case is another user", "Guest:own\r\n", "Guest", "tulip", false},
        LookUpCase{"a third piece is ignored", "bob:pw:extra\r\n", "bob", "pw", true},
        LookUpCase{"an empty name is refused", ":nopw\r\n", "", "nopw", false},
        LookUpCase{"an unknown name is refused", "ana:pw\r\nbob:pb\r\n", "zed", "pb", false},
        LookUpCase{"apostrophes are plain characters", "o'neil:it's\r\n", "o'neil", "it's", true},
        LookUpCase{"lines ended by CR alone", "ana:pw\rbob:pb\r", "bob", "pb", true},
        LookUpCase{"lines ended by LF alone", "ana:pw\nbob:pb\n", "bob", "pb", true},
        LookUpCase{"a last line without a line end", "ana:pw\r\nbob:pb", "bob", "pb", true},
        LookUpCase{"an empty file lets nobody in", "", "guest", "tulip", false},
        LookUpCase{"a line without a colon never matches", "nocolon\r\n", "nocolon", "", false},
        LookUpCase{"empty lines are passed over", "\r\n\r\nbob:pb\r\n", "bob", "pb", true},
        LookUpCase{"a NUL byte is an ordinary character", std::string("x\0y:z\r\nbob:pb\r\n", 15), "bob",
                   "pb", true}));

// Each filler line is 33 bytes, repeated until the content reaches 10 MiB; the only matching line
// comes after all of them.
TEST_F(Login, LargeUserFileIsReadToItsLastLine) {
    std::string content;
    content.reserve(10 * 1024 * 1024 + 64);
    while (content.size() < 10 * 1024 * 1024) content += "someone-else:password-of-theirs\r\n";
    content += "last:one\r\n";
    writeFile(passFile(), content);
    EXPECT_TRUE(attempt("last", "one"));
}

TEST_F(Login, LookUpHidesAReadOnlyFile) {
    writeFile(passFile(), "ana:pw\r\n");
    // The file starts as 0444; after the look-up it must be owner read and write only (0600),
    // whatever the group and other bits were.
    fs::permissions(passFile(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_TRUE(attempt("ana", "pw"));
    EXPECT_EQ(fs::status(passFile()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

// What failed is said: a file that cannot be created or made owner-only could not be written,
// one that cannot be opened could not be read. The look-up then lets nobody in.
TEST_F(Login, AUserFileThatCannotBeWrittenOrReadSaysWhich) {
    // Readable and searchable by everyone but writable by nobody, so no new file can be made in
    // the folder.
    const fs::perms readOnlyFolder = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    const struct {
        const char* what;
        std::function<void()> setUp;
        std::function<std::string()> message;
    } cases[] = {
        {"the working folder takes no new file", [&] { fs::permissions(workingDir(), readOnlyFolder); },
         [&] {
             return "The user file could not be written. cannot create a temporary file in " +
                    workingDir().string() + ": Permission denied";
         }},
        {"the file is somebody else's and cannot be made owner-only",
         [&] { writeFile(passFile(), "guest:tulip\r\n"); },
         [&] {
             // The expected text is produced by trying the same attribute change as the
             // unprivileged user and taking its exception text; if the change succeeds, the
             // returned text cannot match any message.
             try {
                 testing::Unprivileged asUser;
                 platform::setAttributes(passFile(), platform::FileAttribute::Hidden);
             } catch (const std::exception& e) {
                 return "The user file could not be written. " + std::string(e.what());
             }
             return std::string("the file could be made owner-only");
         }},
        {"the file cannot be opened",
         [&] {
             writeFile(passFile(), "guest:tulip\r\n");
             // No permission bits at all, so opening the file for reading fails.
             fs::permissions(passFile(), fs::perms::none);
         },
         [&] {
             return "The user file could not be read. Cannot open " + passFile().string() +
                    ": Permission denied";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(passFile());
        c.setUp();
        const std::string message = c.message();
        auto& form = open();
        form.typeText("guest");
        // Each failure must show its exact text with an OK button and the critical icon.
        ui.expectMsg(message, Buttons::OK, Icon::Critical);
        {
            // Only the Tab runs as the unprivileged user, since leaving the name field is what
            // starts the look-up, and permission checks then apply to it.
            testing::Unprivileged asUser;
            form.pressKey(Tab);
        }
        ui.verifyDone();
        // Gives write access back to the working folder so that the next case's remove and setup
        // can run.
        fs::permissions(workingDir(), fs::perms::owner_all, fs::perm_options::add);
        // Unloading lets the next case's open() show a fresh login form.
        form.unload();
    }
}

// Enter in the name field with an empty password shows a message and moves to the password field,
// and leaving the field runs the look-up. Once a password is typed, Enter in the name field stays
// put and shows nothing.
TEST_F(Login, EnterInUserNameAsksForThePasswordOnlyWhenItIsEmpty) {
    auto& form = open();
    form.typeText("guest");
    ui.expectMsg("You have not entered your password yet.");
    form.pressKey(Return);
    EXPECT_EQ(form.activeControl(), &form.passwordField);
    EXPECT_EQ(form.lastUserRead, "guest") << "leaving the field runs the look-up";

    form.typeText("tulip");
    form.userNameField.setFocus();
    form.pressKey(Return);
    EXPECT_EQ(form.activeControl(), &form.userNameField);
    ui.verifyDone();
}

TEST_F(Login, EscInEitherFieldSaysGoodbyeAndEnds) {
    for (bool inPassword : {false, true}) {
        // Each round gets its own scripted UI and its own login form, so the Goodbye expectation
        // is checked separately for each field.
        testing::ScriptedUi local;
        shell::Context ctx{local, session, clock, registry, screens, navigation};
        LoginScreen form(ctx);
        form.show();
        if (inPassword) form.passwordField.setFocus();
        local.expectMsg("Goodbye.", Buttons::OK, Icon::None, "Login Cancel");
        EXPECT_THROW(form.pressKey(Escape), forms::ProgramEnded);
        local.verifyDone();
    }
}

struct ButtonKeyCase {
    bool onCancelButton;
    char32_t key;
    const char* outcome;  // "ok", "cancel" or "wrong"
};

// Codes below 32 are printed as numbers, so Return shows as 13 and Escape as 27.
void PrintTo(const ButtonKeyCase& c, std::ostream* os) {
    *os << (c.onCancelButton ? "cancelButton" : "okButton") << " key ";
    if (c.key < 32) {
        *os << "code " << static_cast<int>(c.key);
    } else {
        *os << static_cast<char>(c.key);
    }
}

class LoginButtonKeys : public Login, public ::testing::WithParamInterface<ButtonKeyCase> {};

TEST_P(LoginButtonKeys, FollowTheKeyRules) {
    const ButtonKeyCase& c = GetParam();
    writeFile(passFile(), "ana:pw\r\n");
    auto& form = open();
    form.typeText("ana");
    form.pressKey(Tab);
    form.typeText("pw");
    (c.onCancelButton ? form.cancelButton : form.okButton).setFocus();
    std::string outcome = c.outcome;
    if (outcome == "cancel") ui.expectMsg("Goodbye.", Buttons::OK, Icon::None, "Login Cancel");
    if (outcome == "wrong") ui.expectMsg("You pressed the wrong key.");
    bool ended = false;
    try {
        // typeChar sends a character to the focused button; for Return and Escape the cases pass
        // the character code.
        form.typeChar(c.key);
    } catch (const forms::ProgramEnded&) {
        ended = true;
    }
    ui.verifyDone();
    EXPECT_EQ(ended, outcome == "cancel");
    // Only an accepted login unloads the form; after Cancel the program ends while the form is
    // still loaded.
    EXPECT_EQ(form.isLoaded(), outcome != "ok");
    EXPECT_EQ(screens.find<MainMenu>() != nullptr, outcome == "ok");
}

// On the OK button, o, O, space and Return accept, c and C cancel, and other keys are wrong. On
// the Cancel button, c, C, Return and Escape cancel, and every other key, space and x included,
// accepts.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoginButtonKeys,
    ::testing::Values(ButtonKeyCase{false, U'o', "ok"}, ButtonKeyCase{false, U'O', "ok"},
                      ButtonKeyCase{false, U' ', "ok"}, ButtonKeyCase{false, U'c', "cancel"},
                      ButtonKeyCase{false, U'C', "cancel"}, ButtonKeyCase{false, U'x', "wrong"},
                      ButtonKeyCase{false, U'1', "wrong"}, ButtonKeyCase{true, U'c', "cancel"},
                      ButtonKeyCase{true, U'C', "cancel"}, ButtonKeyCase{true, U'x', "ok"},
                      ButtonKeyCase{true, U' ', "ok"}, ButtonKeyCase{false, U'\r', "ok"},
                      ButtonKeyCase{true, U'\r', "cancel"}, ButtonKeyCase{true, U'\x1b', "cancel"}));

TEST_F(Login, ClosingTheWindowEndsTheProgram) {
    auto& form = open();
    expectProgramEnd([&] { form.closeByFrame(); });
}

TEST_F(Login, AboutMenuOpensTheAboutBoxWithoutClosingTheLogin) {
    auto& form = open();
    // The first menu entry is About; it opens the about box without a modal showing while the
    // login form stays visible.
    form.menus.at(0).Click();
    EXPECT_EQ(form.menus.at(0).caption, "&About");
    auto* about = screens.find<AboutBox>();
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    EXPECT_FALSE(about->isModal());
    EXPECT_TRUE(form.isVisible());
}

}  // namespace
}  // namespace tav::app
