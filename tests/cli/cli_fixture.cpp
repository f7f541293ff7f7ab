/*
 * Test helpers that run the built kortav program as a child process and collect its exit status,
 * standard output and standard error. runProcess does the fork, exec and pipe reading. runKortav
 * and CliFixture::kortav put the program and diskette folder options before the caller's
 * arguments, and kortavBare adds nothing. The other members prepare what a run reads: a registered
 * employer, a password file, or a snapshot of the test's folders to compare before and after a
 * refused command.
 */
#include "cli/cli_fixture.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "store/employer_file.h"

namespace tav::cli {

namespace fs = std::filesystem;

namespace {

Outcome runProcess(const std::vector<std::string>& argv, const fs::path& cwd, const std::string& input) {
    int in[2], out[2], err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe");
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork");
    if (pid == 0) {
        // In the child, the pipe ends become descriptors 0, 1 and 2, so the program reads `input`
        // and writes into the parent's pipes.
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        // Closing every original pipe descriptor in the child leaves the write ends of out and err
        // held only by the child's 1 and 2, so the parent sees end of file once the child has
        // exited.
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
        // Without a controlling terminal, as a scheduled run has none.
        setsid();
        if (chdir(cwd.c_str()) != 0) _exit(127);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        // execv does no PATH search, so argv[0] (TAV_KORTAV or what runKortav was given) must be a
        // path to the binary. Exit status 127 marks a failed chdir or exec.
        execv(args[0], args.data());
        _exit(127);
    }
    // The parent closes its copies of the child's ends; an open out[1] or err[1] here would keep
    // the read loop from ever seeing end of file.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    if (!input.empty() && write(in[1], input.data(), input.size()) < 0) {
    }
    // Closing the write end gives the child end of file on standard input, whether or not any
    // input was sent.
    close(in[1]);
    Outcome run;
    // Both pipes are polled together so that a child filling one pipe is never blocked while the
    // parent waits on the other.
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* sinks[2] = {&run.out, &run.err};
    int open = 2;
    while (open > 0) {
        if (poll(fds, 2, -1) < 0) break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buf[4096];
            const ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                sinks[i]->append(buf, static_cast<std::size_t>(n));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal is reported as 128 plus the signal number, so SIGKILL (9) gives
    // exit 137.
    run.exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

}  // namespace

Outcome runKortav(const platform::Folders& folders, const std::vector<std::string>& args,
                  const std::string& input) {
    std::vector<std::string> argv{TAV_KORTAV, "--program-folder", folders.program.string(),
                                  "--diskette-folder", folders.diskette.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    return runProcess(argv, folders.working, input);
}

Outcome CliFixture::kortavBare(const std::vector<std::string>& args, const std::string& input) const {
    std::vector<std::string> argv{TAV_KORTAV};
    argv.insert(argv.end(), args.begin(), args.end());
    return runProcess(argv, workingDir(), input);
}

Outcome CliFixture::kortav(const std::vector<std::string>& args, const std::string& input) const {
    return runKortav(session.folders, args, input);
}

void CliFixture::registerEmployer() const {
    store::EmployerFile(programDir())
        .write(
            store::formatEmpdetLine({"1234567897", "ACME TRADING", "12 MAIN STREET", "MAKATI", "555-1234"}));
}

// Writes `line` and a line end to login.txt in the test's root, replacing any earlier one, then
// sets `mode`, so a test can offer a file whose permissions are too open.
fs::path CliFixture::passwordFile(const std::string& line, unsigned mode) const {
    const fs::path file = root / "login.txt";
    writeFile(file, line + "\n");
    fs::permissions(file, static_cast<fs::perms>(mode));
    return file;
}

std::vector<std::string> CliFixture::login() const {
    return {"--password-file", passwordFile("guest:tulip").string()};
}

// Keys are paths relative to root. A regular file maps to its permission bits in decimal, a colon
// and its bytes, and any other entry to its bits alone: a 0600 file holding "x" gives "384:x". Two
// snapshots compare equal with ==.
std::map<std::string, std::string> CliFixture::snapshot() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = fs::relative(entry.path(), root).string();
        struct stat st {};
        lstat(entry.path().c_str(), &st);
        std::string mode = std::to_string(st.st_mode & 07777);
        files[name] = entry.is_regular_file() ? mode + ":" + readFile(entry.path()) : mode;
    }
    return files;
}

fs::path CliFixture::data(const std::string& name) { return fs::path(TAV_TEST_DATA) / name; }

}  // namespace tav::cli
