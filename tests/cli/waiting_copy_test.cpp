#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_fixture.h"
#include "platform/folder_messages.h"
#include "store/schema.h"
#include "support/other_copy.h"

namespace tav::cli {
namespace {

namespace fs = std::filesystem;

class WaitingCopy : public CliFixture {};

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

// A copy that has to wait for another says so once on standard error, after half a second, and
// then does its work; one that does not wait says nothing of it. The other copy holds, for a
// second and a half, either the program folder alone (as while it replaces the loan table) or
// the database's write lock (as while it writes in place).
TEST_F(WaitingCopy, ACopyThatWaitsForAnotherSaysSoOnStandardErrorAndOneThatDoesNotIsSilent) {
    registerEmployer();
    const fs::path program = programDir();
    store::openLoanDatabase(program);
    struct Case {
        const char* what;
        std::function<std::shared_ptr<void>()> take;
        std::vector<std::string> args;
    };
    std::vector<std::string> totals = login();
    totals.push_back("totals");
    const std::vector<Case> cases = {
        {"the program folder alone",
         [program]() -> std::shared_ptr<void> {
             const int fd = ::open(program.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
             if (fd < 0 || ::flock(fd, LOCK_EX) != 0) return nullptr;
             return std::make_shared<int>(fd);
         },
         {"--kept-tables"}},
        {"the database's write lock",
         [program]() -> std::shared_ptr<void> {
             auto db = std::make_shared<store::Database>(store::openLoanDatabase(program));
             db->exec("BEGIN EXCLUSIVE");
             return db;
         },
         totals},
    };
    const std::string line = std::string(platform::messages::kWaitingForOtherCopy) + "\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Outcome waited;
        {
            testing::OtherCopy other(c.take, std::chrono::milliseconds(1500));
            waited = kortav(c.args);
        }
        EXPECT_EQ(waited.exit, 0) << waited.err;
        EXPECT_EQ(occurrences(waited.err, line), 1u) << waited.err;

        const Outcome alone = kortav(c.args);
        EXPECT_EQ(alone.exit, 0) << alone.err;
        EXPECT_EQ(alone.err.find(platform::messages::kWaitingForOtherCopy), std::string::npos) << alone.err;
        EXPECT_EQ(alone.out, waited.out) << "the wait changed nothing of the work";
    }
}

}  // namespace
}  // namespace tav::cli
