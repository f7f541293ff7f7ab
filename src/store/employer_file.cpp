/*
 * Builds, reads and writes the one-line employer file, and loads its fields into the run's
 * session. Every read goes through firstLine, which reopens the file on each call, so readPieces,
 * registeredNumber and isRegistered each see the file as it is at that moment. write checks the
 * line's shape and number before replacing the file in one step. loadEmployer splits the same line
 * and pads the pieces into the session.
 */
#include "store/employer_file.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "platform/atomic_file.h"
#include "store/kor.h"
#include "store/session.h"
#include "text/strings.h"

namespace tav::store {

namespace {

// A blank field becomes a single space, so its piece between two colons is never empty.
std::string orBlank(const std::string& s) { return s.empty() ? std::string(" ") : s; }

}  // namespace

std::string formatEmpdetLine(const EmployerFields& fields) {
    using text::toUpper;
    using text::trim;
    // Only the first address line is padded to 30. The name and second address keep their trimmed
    // length, and the number is padded but neither trimmed nor upper-cased.
    return text::leftJustify(fields.number, 10) + ":" + orBlank(toUpper(trim(fields.name))) + ":" +
           text::leftJustify(toUpper(trim(fields.address)), 30) + ":" +
           orBlank(toUpper(trim(fields.address2))) + ":" + trim(fields.telephone);
}

EmployerFile::EmployerFile(const std::filesystem::path& programFolder) : path_(programFolder / kFileName) {}

bool EmployerFile::exists() const { return std::filesystem::exists(path_); }

std::string EmployerFile::firstLine() const {
    // errno is cleared first, so a failed open that sets no OS error reports ENOENT rather than a
    // stale code from an earlier call.
    errno = 0;
    std::ifstream in(path_, std::ios::binary);
    if (!in)
        throw std::system_error(errno != 0 ? errno : ENOENT, std::generic_category(),
                                "Cannot open " + path_.string());
    std::string line;
    // Reading stops at the first CR or LF, which drops the line end and any later lines. An empty
    // file, or one that starts with a line end, gives an empty string.
    for (char c = 0; in.get(c) && c != '\r' && c != '\n';) line += c;
    // Only a failed read is an error. Reaching end-of-file without any line end is an ordinary
    // end.
    if (in.bad()) throw std::system_error(EIO, std::generic_category(), path_.string());
    return line;
}

std::vector<std::string> EmployerFile::readPieces() const { return text::split(firstLine(), ':'); }

std::optional<std::string> EmployerFile::registeredNumber() const {
    const std::string line = firstLine();
    // An empty first line means no registration. Any other line gives its leading ten characters
    // as they stand.
    if (line.empty()) return std::nullopt;
    return text::left(line, 10);
}

// An optional compared with a string is false when it holds nothing, so an empty file matches no
// number, not even an empty one.
bool EmployerFile::isRegistered(const std::string& number) const { return registeredNumber() == number; }

// A new file is the registration's, which is hidden: owner-only before its first byte.
void EmployerFile::write(const std::string& line) const {
    // Whatever path writes it, the file must stay readable: five pieces and a number that Copy
    // Billing can ever match.
    if (text::split(line, ':').size() != 5 || !isValidKorNumber(text::left(line, 10)))
        throw std::invalid_argument("not an employer line of five fields with a valid employer number");
    // The CR LF is added here, so callers pass the line without one. The 0600 mode applies to a
    // file this call creates.
    platform::writeFileAtomically(path_, line + "\r\n", 0600);
}

void loadEmployer(const EmployerFile& file, Session& s) {
    const std::vector<std::string> pieces = file.readPieces();
    // More than five pieces means a ':' was typed into a field; the session is then left untouched
    // rather than filled with shifted values.
    if (pieces.size() > 5) return;
    std::string* fixed[] = {&s.employerNumber, &s.employerNameText, &s.employerAddressText,
                            &s.employerAddress2Text};
    const std::size_t widths[] = {10, 30, 30, 30};
    // Fewer pieces fill only the leading fields. For example, three pieces set the number, name
    // and first address, while the second address and telephone keep their earlier values.
    for (std::size_t i = 0; i < pieces.size() && i < 4; ++i)
        *fixed[i] = text::leftJustify(pieces[i], widths[i]);
    // The telephone is taken only from a full five-piece line, and it is not padded.
    if (pieces.size() == 5) s.employerTelephone = pieces[4];
}

}  // namespace tav::store
