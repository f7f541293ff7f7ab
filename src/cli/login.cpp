/*
 * Builds the logged-in session that the loan commands need. logIn takes the credentials from the
 * password file when one is named and from the terminal otherwise, checks them against the users
 * file, then loads the registered employer into the session and sets its folder path and diskette
 * file prefix. readPasswordFile accepts only an owner-only regular file that holds exactly one
 * name:password line, and refuses each fault with its own message. Each step throws Refused on
 * failure, and nothing after it runs.
 */
#include "cli/login.h"

#include "cli/arguments.h"
#include "diskette/disk_writer.h"
#include "platform/owner_files.h"
#include "platform/terminal.h"
#include "store/employer_file.h"
#include "store/login_messages.h"
#include "store/users_file.h"

namespace tav::cli {

namespace fs = std::filesystem;

namespace {

// The byte limit passed to readOwnerOnlyFile; a password file holds one short line.
constexpr std::size_t kMaxPasswordFile = 4096;

// A missing name is read as having no terminal, and the message points to --password-file. A
// missing password after a name is refused as a failed login.
Credentials askTerminal() {
    const std::optional<std::string> name = platform::askOnTerminal("Username: ", true);
    if (!name)
        throw Refused(
            "There is no terminal to ask the user name and password on.\rGive them with "
            "--password-file FILE (one name:password line, owner-only).");
    const std::optional<std::string> password = platform::askOnTerminal("Password: ", false);
    if (!password) throw Refused(store::messages::kNotAllowed);
    return {*name, *password};
}

}  // namespace

Credentials readPasswordFile(const fs::path& file) {
    const std::string name = file.string();
    const platform::OwnerOnlyRead read = platform::readOwnerOnlyFile(file, kMaxPasswordFile);
    using Fault = platform::OwnerOnlyRead::Fault;
    // Every fault other than None throws, so only a file that passed the link, type, owner and
    // access checks reaches the parsing below.
    switch (read.fault) {
        case Fault::None:
            break;
        case Fault::Link:
            throw Refused("The password file " + name + " is a symbolic link; name the file itself.");
        case Fault::Unopened:
            throw Refused("The password file " + name + " cannot be read: " + read.reason);
        case Fault::Unreadable:
            throw Refused("The password file " + name + " cannot be read.");
        case Fault::NotRegular:
            throw Refused("The password file " + name + " is not a regular file.");
        case Fault::OtherOwner:
            throw Refused("The password file " + name + " belongs to another user.");
        case Fault::OpenToOthers:
            throw Refused("The password file " + name + " can be read or written by others (" + read.access +
                          ").\rMake it owner-only: " + platform::ownerOnlyCommand(file));
    }
    const std::string& bytes = read.bytes;
    // One line; its line end, and empty lines after it, do not count.
    std::string line = bytes.substr(0, bytes.find('\n'));
    // rest is everything after the first newline. For example, "ann:pw\r\n\n" gives line
    // "ann:pw\r" and rest "\n", which the check below ignores. "ann:pw\nbob:x" leaves rest "bob:x"
    // and is refused.
    const std::string rest = bytes.size() > line.size() ? bytes.substr(line.size() + 1) : "";
    // The carriage return of a CRLF line end is dropped so that it does not become part of the
    // password.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The split is at the first colon, so a password may contain colons: "ann:a:b" gives name
    // "ann" and password "a:b". A line with no colon is refused.
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos || rest.find_first_not_of("\r\n") != std::string::npos)
        throw Refused("The password file " + name + " must hold one line: name:password.");
    return {line.substr(0, colon), line.substr(colon + 1)};
}

store::Session logIn(const Environment& env) {
    const Credentials login = env.passwordFile.empty() ? askTerminal() : readPasswordFile(env.passwordFile);
    store::Session session;
    session.folders = env.folders;
    session.userName = login.name;
    // state is filled by lookUpUser and then judged by loginAccepted together with the typed name
    // and password.
    store::UserLookUp state;
    try {
        store::lookUpUser(env.folders.working, login.name, state);
    } catch (const store::UsersFileNotWritten& e) {
        throw Refused(std::string(store::messages::kUsersFileNotWritten) + e.what());
    } catch (const std::exception& e) {
        throw Refused(std::string(store::messages::kUsersFileNotRead) + e.what());
    }
    // There is one check and no retry: a wrong name or password ends the command.
    if (!store::loginAccepted(login.name, login.password, state)) throw Refused(store::messages::kNotAllowed);

    // The employer file is looked at only after the login is accepted.
    const store::EmployerFile employer(env.folders.program);
    if (!employer.exists())
        throw Refused("No employer is registered: " + employer.path().string() +
                      " is missing.\rStart the program and register the employer first.");
    try {
        store::loadEmployer(employer, session);
    } catch (const std::system_error& e) {
        throw Refused(store::messages::mainMenuNotLoaded(e.code()));
    }
    // The program folder's string form is stored before setFolderPath is given the session. The
    // diskette file prefix comes from the employer name that was just loaded.
    session.programFolderPath = env.folders.program.string();
    store::setFolderPath(session);
    session.diskFileName = diskette::employerFilePrefix(session.employerNameText);
    return session;
}

}  // namespace tav::cli
