#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

// The users file pass.txt in the working folder: one "name:password" line per user, CR LF. The
// login screen and the command line check a user against it through these two functions.
namespace tav::store {

inline constexpr const char* kUsersFileName = "pass.txt";

// The file could not be created or made owner-only: a failure to write, not to read.
struct UsersFileNotWritten : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The user name of the last line read, and its password: the login screen's lastUserRead and
// lastPasswordRead.
struct UserLookUp {
    std::string user;
    std::string password;
};

// The look-up the login runs when the user name field is left. A missing file is created,
// owner-only, with "guest:tulip", and the default user taken. Otherwise lines are read while
// `typedName` differs from `state.user`, so a name not in the file leaves the last line's user
// and password, which can never match it; a line without ":" is passed over; "guest" always has
// the password "tulip". The file is left hidden (owner-only). Throws UsersFileNotWritten when the
// file cannot be created or made owner-only, std::exception when it cannot be read.
void lookUpUser(const std::filesystem::path& workingFolder, const std::string& typedName, UserLookUp& state);

// The OK check: a name that is not empty, equal to the one looked up, and its password.
bool loginAccepted(const std::string& typedName, const std::string& typedPassword, const UserLookUp& state);

}  // namespace tav::store
