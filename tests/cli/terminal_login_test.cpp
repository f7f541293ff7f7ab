/*
 * Tests the interactive login. kortav is run on a pseudo-terminal from forkpty with no password
 * file, and onTerminal answers each prompt once its text appears. The captured terminal output
 * shows what was echoed: the username appears, the password never does, and a wrong password ends
 * the run after a single prompt.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "cli/cli_fixture.h"

namespace tav::cli {
namespace {

class TerminalLogin : public CliFixture {
  protected:
    // Runs `kortav ... totals` on a terminal of its own, answering each prompt as it appears.
    // Returns everything the terminal showed and the exit status.
    Outcome onTerminal(const std::vector<std::pair<std::string, std::string>>& answers) const {
        // No --password-file is passed, so the program has to prompt on the terminal.
        std::vector<std::string> argv{TAV_KORTAV,          "--program-folder",     programDir().string(),
                                      "--diskette-folder", disketteDir().string(), "totals"};
        int master = -1;
        const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
        if (pid == 0) {
            // If chdir or execv fails, the child exits with 127, which then becomes the Outcome's
            // exit status.
            if (chdir(workingDir().c_str()) != 0) _exit(127);
            std::vector<char*> args;
            for (std::string& a : argv) args.push_back(a.data());
            args.push_back(nullptr);
            execv(args[0], args.data());
            _exit(127);
        }
        Outcome run;
        std::size_t next = 0;
        for (;;) {
            pollfd fd{master, POLLIN, 0};
            // The loop ends after ten seconds with no output or on a poll error. It also ends when
            // a read returns zero or less, as happens once the child has closed the terminal.
            if (poll(&fd, 1, 10000) <= 0) break;
            char buf[1024];
            const ssize_t n = read(master, buf, sizeof buf);
            if (n <= 0) break;
            run.out.append(buf, static_cast<std::size_t>(n));
            // Answers are sent in order, at most one per read, once the next answer's prompt text
            // is found anywhere in the output collected so far.
            if (next < answers.size() && run.out.find(answers[next].first) != std::string::npos &&
                run.out.size() >= run.out.rfind(answers[next].first) + answers[next].first.size()) {
                const std::string reply = answers[next].second + "\n";
                if (write(master, reply.data(), reply.size()) < 0) break;
                ++next;
            }
        }
        close(master);
        int status = 0;
        waitpid(pid, &status, 0);
        // The exit is -1 when the child did not exit normally, for example when a signal ended it.
        run.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }
};

TEST_F(TerminalLogin, ThePasswordIsAskedWithoutEchoAndOnlyOnce) {
    registerEmployer();
    writeFile(workingDir() / "pass.txt", "clerk:Pa55word\r\n");
    const Outcome good = onTerminal({{"Username: ", "clerk"}, {"Password: ", "Pa55word"}});
    EXPECT_EQ(good.exit, 0) << good.out;
    EXPECT_NE(good.out.find("clerk"), std::string::npos) << good.out;
    // A terminal echoes typed input unless echo is turned off, so the missing password shows that
    // echo was off while it was typed.
    EXPECT_EQ(good.out.find("Pa55word"), std::string::npos) << good.out;
    // No import was done, so the totals report zero employees.
    EXPECT_NE(good.out.find("Total EEs : 0"), std::string::npos) << good.out;

    // A wrong password ends the run: no second prompt.
    const Outcome wrong =
        onTerminal({{"Username: ", "clerk"}, {"Password: ", "guess"}, {"Password: ", "Pa55word"}});
    EXPECT_EQ(wrong.exit, 1) << wrong.out;
    EXPECT_NE(wrong.out.find("You are not allowed to enter this system."), std::string::npos) << wrong.out;
    // Searching again from just past the first "Password: " must find no second prompt.
    EXPECT_EQ(wrong.out.find("Password: ", wrong.out.find("Password: ") + 1), std::string::npos) << wrong.out;
    EXPECT_EQ(wrong.out.find("Total EEs"), std::string::npos);
}

}  // namespace
}  // namespace tav::cli
