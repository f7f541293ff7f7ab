#include "store/users_file.h"

#include "platform/atomic_file.h"
#include "platform/attributes.h"
#include "platform/line_reader.h"

namespace tav::store {

namespace fs = std::filesystem;

namespace {

constexpr const char* kDefaultUser = "guest";
constexpr const char* kDefaultPassword = "tulip";
constexpr unsigned kOwnerOnly = 0600;

}  // namespace

void lookUpUser(const fs::path& workingFolder, const std::string& typedName, UserLookUp& state) {
    const fs::path file = workingFolder / kUsersFileName;
    if (!fs::exists(file)) {
        // Owner-only from the first byte, and a symlink planted in its place is replaced, not
        // written through.
        try {
            platform::writeFileAtomically(file, std::string(kDefaultUser) + ':' + kDefaultPassword + "\r\n",
                                          kOwnerOnly);
        } catch (const std::exception& e) {
            throw UsersFileNotWritten(e.what());
        }
        state.user = kDefaultUser;
        state.password = kDefaultPassword;
    } else {
        platform::LineReader reader(file);
        std::string line;
        while (typedName != state.user && reader.next(line)) {
            // A line without ":" carries no password; it is not a user entry, so it is passed
            // over and can never let anybody in.
            const std::size_t colon = line.find(':');
            if (colon == std::string::npos) continue;
            const std::size_t next = line.find(':', colon + 1);
            state.user = line.substr(0, colon);
            state.password =
                line.substr(colon + 1, next == std::string::npos ? std::string::npos : next - colon - 1);
            if (state.user == kDefaultUser) state.password = kDefaultPassword;
        }
    }
    try {
        platform::setAttributes(file, platform::FileAttribute::Hidden);
    } catch (const std::exception& e) {
        throw UsersFileNotWritten(e.what());
    }
}

bool loginAccepted(const std::string& typedName, const std::string& typedPassword, const UserLookUp& state) {
    return !typedName.empty() && typedName == state.user && typedPassword == state.password;
}

}  // namespace tav::store
