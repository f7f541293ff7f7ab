#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/folders.h"
#include "support/app_fixture.h"

namespace tav::cli {

// What a run of the program left: its exit status and its two outputs.
struct Outcome {
    int exit = -1;
    std::string out;
    std::string err;
};

// Runs the built program as a process in the working folder of `folders`: kortav
// --program-folder P --diskette-folder A ARGS..., with `input` on its standard input and no
// controlling terminal.
Outcome runKortav(const platform::Folders& folders, const std::vector<std::string>& args,
                  const std::string& input = "");

// Runs the built program as a process in a fresh program, working and diskette folder (those of
// AppFixture, so the screens can be driven on the same folders).
class CliFixture : public testing::AppFixture {
  protected:
    // kortav --program-folder P --diskette-folder A ARGS..., in the working folder, with
    // `input` on its standard input.
    Outcome kortav(const std::vector<std::string>& args, const std::string& input = "") const;
    // The same arguments after the folders, nothing else added.
    Outcome kortavBare(const std::vector<std::string>& args, const std::string& input = "") const;

    // ACME TRADING, 1234567897, registered in the program folder.
    void registerEmployer() const;
    // pass.txt in the working folder, and a password file with `line` and `mode`.
    std::filesystem::path passwordFile(const std::string& line, unsigned mode = 0600) const;
    // The login arguments for a password file holding guest:tulip.
    std::vector<std::string> login() const;

    // Every file under the test's folders with its bytes and mode: what a refusal must not change.
    std::map<std::string, std::string> snapshot() const;

    static std::filesystem::path data(const std::string& name);
};

}  // namespace tav::cli
