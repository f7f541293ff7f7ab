/*
 * Builds, reads and replaces the one-line employer file. formatEmpdetLine joins the five fields
 * with ":" after trimming and upper-casing them. readEmpdetPieces reads bytes up to the first CR
 * or LF and splits them back at ":". writeEmpdet adds CR LF and hands the text to
 * platform::writeFileAtomically.
 */
#include "employer/empdet_file.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "platform/atomic_file.h"
#include "text/strings.h"

namespace tav::employer {

namespace {

// A single blank replaces an empty name or second address line, so the piece between their colons
// is never empty.
std::string orBlank(const std::string& s) { return s.empty() ? std::string(" ") : s; }

}  // namespace

std::string formatEmpdetLine(const EmployerFields& fields) {
    using text::toUpper;
    using text::trim;
    return text::leftJustify(fields.number, 10) + ":" + orBlank(toUpper(trim(fields.name))) + ":" +
           text::leftJustify(toUpper(trim(fields.address)), 30) + ":" +
           orBlank(toUpper(trim(fields.address2))) + ":" + trim(fields.telephone);
}

std::vector<std::string> readEmpdetPieces(const std::filesystem::path& file) {
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (in == nullptr) throw std::system_error(errno, std::generic_category(), file.string());
    std::string line;
    int c = 0;
    while ((c = std::getc(in)) != EOF && c != '\r' && c != '\n') line += static_cast<char>(c);
    // The error flag must be read before fclose, because the stream cannot be queried once it is
    // closed.
    const bool failed = std::ferror(in) != 0;
    std::fclose(in);
    if (failed) throw std::system_error(EIO, std::generic_category(), file.string());
    return text::split(line, ':');
}

void writeEmpdet(const std::filesystem::path& file, const std::string& line) {
    platform::writeFileAtomically(file, line + "\r\n");
}

}  // namespace tav::employer
