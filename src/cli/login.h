#pragma once

#include "cli/command_line.h"
#include "store/session.h"

namespace tav::cli {

// What every command that reads or changes the loan table does first, as the screens do: the
// user name and password checked against pass.txt as the login screen checks them (no second
// attempt), then the registered employer read from empdet.txt as the main menu reads it. The
// login comes from the password file when one is given, else from the terminal. Throws Refused;
// a refusal has changed nothing.
store::Session logIn(const Environment& env);

// One "name:password" line from a file only its owner can read or write. Throws Refused.
struct Credentials {
    std::string name;
    std::string password;
};
Credentials readPasswordFile(const std::filesystem::path& file);

}  // namespace tav::cli
