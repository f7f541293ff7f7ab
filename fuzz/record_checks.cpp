/*
 * Checks that the record parsers, the line reader and the month's file reader keep their rules on
 * any bytes, each check returning the first thing that did not hold. Line checks call the parsers
 * directly. The file checks first place the bytes in a MemoryFile, since the readers open by name,
 * and compare what is read against plainSplit, a separate split into lines that also finds the
 * line of any data after Ctrl-Z. readUnder reads under one set of rules, and checkLoanFile calls
 * it for four.
 */
#include "fuzz/record_checks.h"

#ifdef _WIN32
#include <process.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <atomic>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/line_reader.h"
#include "records/detail_record.h"
#include "records/header_record.h"
#include "records/loan_file_reader.h"
#include "records/trailer_record.h"

namespace tav::fuzz {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A line that the parser refuses with FieldError passes, since refusing is allowed; only what it
// accepts is held to the rules below.
std::optional<std::string> checkDetail(std::string_view line) {
    records::DetailRecord r;
    try {
        r = records::DetailRecord::parse(line);
    } catch (const records::FieldError&) {
        return std::nullopt;
    }
    if (auto bad = r.validate()) return "a parsed detail line does not validate: " + *bad;
    // Visits 1-based positions 3 through 45, then jumps from 45 straight to 73, so positions 46 to
    // 72 are not checked here; each visited byte must be 0x20 or above and not DEL.
    for (std::size_t pos = 3; pos <= 73 && pos <= line.size(); pos = pos == 45 ? 73 : pos + 1) {
        const auto b = static_cast<unsigned char>(line[pos - 1]);
        if (b < 0x20 || b == 0x7F) return "a detail line with a control character in a text field was read";
    }
    // The amounts are the 20 bytes at indices 51 to 70, so a line of, say, 60 bytes was cut inside
    // them and should have been refused.
    if (line.size() >= 52) {
        if (line.size() < 71) return "a detail line cut inside its amounts was read";
        for (std::size_t i = 51; i < 71; ++i)
            if (!isDigit(line[i])) return "a detail line with a non-digit amount was read";
    }
    // Formatting must put the amount bytes back exactly, and reparsing must give the same record,
    // with empty remarks compared as a single space.
    const std::string again = r.format();
    if (line.size() >= 71 && again.substr(51, 20) != line.substr(51, 20))
        return "the amounts do not format back to their positions";
    records::DetailRecord back = records::DetailRecord::parse(again);
    if (r.remarks.empty()) r.remarks = " ";
    if (!(back == r)) return "a parsed detail line does not come back through format()";
    return std::nullopt;
}

std::optional<std::string> checkTrailer(std::string_view line) {
    records::TrailerRecord t;
    try {
        t = records::TrailerRecord::parse(line);
    } catch (const records::FieldError&) {
        return std::nullopt;
    }
    if (auto bad = t.validate()) return "a parsed trailer does not validate: " + *bad;
    // A line equal to formatEmpty() is the one line allowed not to format back byte for byte.
    if (t.format() != line && line != records::TrailerRecord::formatEmpty())
        return "a parsed trailer does not format back to its bytes";
    return std::nullopt;
}

// The lines before any Ctrl-Z, and the line number of the first other byte after it; 0 means there
// is none.
struct Split {
    std::vector<std::string> lines;
    long stray = 0;
};

// CR, LF and CRLF each end one line; the first 0x1A ends the data; a last line with no line end
// still counts.
Split plainSplit(std::string_view bytes) {
    Split out;
    std::string line;
    bool open = false;
    std::size_t i = 0;
    for (; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == 0x1A) break;
        if (c == '\r' || c == '\n') {
            out.lines.push_back(line);
            line.clear();
            open = false;
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
            continue;
        }
        line += c;
        open = true;
    }
    if (open) out.lines.push_back(line);
    if (i < bytes.size()) {
        // Starts at the Ctrl-Z's own line. For "AB\n\x1A\nX", lines is {"AB"}, lineNo is 2 at the
        // Ctrl-Z and 3 after the LF, so stray is 3. For "AB\x1AX", stray is 1. Further 0x1A bytes
        // are passed over.
        long lineNo = static_cast<long>(out.lines.size()) + (open ? 0 : 1);
        for (++i; i < bytes.size(); ++i) {
            const char c = bytes[i];
            if (c == '\r') {
                ++lineNo;
                if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
            } else if (c == '\n') {
                ++lineNo;
            } else if (c != 0x1A) {
                out.stray = lineNo;
                break;
            }
        }
    }
    return out;
}

// The bytes as a file that lives as long as the object, for the readers that open by name.
#ifdef _WIN32
// A temporary file stands in there: Windows has no file in memory with a name to open it by.
class MemoryFile {
  public:
    explicit MemoryFile(std::string_view bytes) {
        // The process id and the counter keep names apart across processes and across files alive
        // at once.
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("tav-checks-" + std::to_string(::_getpid()) + "-" + std::to_string(counter++));
        std::ofstream out(path_, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        ok_ = !out.fail();
    }
    ~MemoryFile() {
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;
    bool ok() const { return ok_; }
    std::string path() const { return path_.string(); }

  private:
    std::filesystem::path path_;
    bool ok_ = false;
};
#else
class MemoryFile {
  public:
    // When creation fails or the write is short, fd_ ends at -1, so ok() is false.
    explicit MemoryFile(std::string_view bytes) : fd_(::memfd_create("loans", MFD_CLOEXEC)) {
        if (fd_ >= 0 && ::write(fd_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~MemoryFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;
    bool ok() const { return fd_ >= 0; }
    // Opening this path by name reaches the same in-memory file while fd_ stays open.
    std::string path() const { return "/proc/self/fd/" + std::to_string(fd_); }

  private:
    int fd_;
};
#endif

// Reads the whole file under `rules`; `split` holds the lines that a refusal may name.
std::optional<std::string> readUnder(const std::string& file, const records::ReadRules& rules,
                                     const Split& split) {
    try {
        records::LoanFileReader reader(file, rules);
        records::LoanRow row;
        long last = 0;
        while (reader.next(row)) {
            // Line numbers must strictly rise, so a repeated or falling number is a finding.
            if (row.line <= last) return "the rows' line numbers do not rise";
            last = row.line;
            if (auto bad = row.record.validate()) return "a row handed out does not validate: " + *bad;
        }
        if (rules.trailer == records::TrailerRule::Required && !reader.trailerAgrees())
            return "a file read whole under Restore Backup's rules has no trailer that agrees";
    } catch (const records::LoanFileRefused& e) {
        if (e.line == 0) return std::nullopt;
        const std::string end = "\rLine " + std::to_string(e.line) + ".";
        const std::string message = e.what();
        if (message.size() < end.size() || message.compare(message.size() - end.size(), end.size(), end) != 0)
            return "a refusal does not end in the line it names";
        // The named line must be one of the split's lines or the stray line after Ctrl-Z.
        if (e.line > static_cast<long>(split.lines.size()) && e.line != split.stray)
            return "a refusal names a line the file does not have";
    } catch (const std::exception& e) {
        // Any other exception that escapes the reader is a finding.
        return std::string("the reader let out more than a refusal: ") + e.what();
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> checkRecordLine(std::string_view line) {
    // Stays -1 when recordType throws. Whether a type was read must then match whether the line
    // starts with two digits, and "07…" must read as 7.
    int type = -1;
    try {
        type = records::recordType(line);
    } catch (const records::RecordTypeError&) {
    }
    const bool twoDigits = line.size() >= 2 && isDigit(line[0]) && isDigit(line[1]);
    if ((type >= 0) != twoDigits) return "the record type is read when it is not two digits, or the reverse";
    if (type >= 0 && type != (line[0] - '0') * 10 + (line[1] - '0')) return "the record type is misread";
    // Neither result is checked; only a throw or crash from these calls would show.
    records::HeaderRecord::parse(line).validate();
    if (auto bad = checkDetail(line)) return bad;
    return checkTrailer(line);
}

std::optional<std::string> checkLineReader(std::string_view bytes) {
    std::string file;
    // Repeats the bytes until the file passes 64 KiB + 3, so reads split lines and line ends.
    // Empty input stays empty, because appending nothing would never grow the file.
    if (!bytes.empty())
        while (file.size() < 64 * 1024 + 3) file.append(bytes);
    const Split expected = plainSplit(file);

    const MemoryFile memory(file);
    // A file that could not be made is not a finding.
    if (!memory.ok()) return std::nullopt;
    std::optional<std::string> problem;
    {
        platform::LineReader reader(memory.path());
        std::string_view line;
        std::size_t n = 0;
        // Line n must equal the split's line at index n, and lineNumber() must be n + 1.
        while (!problem && reader.next(line)) {
            if (n >= expected.lines.size() || line != expected.lines[n])
                problem = "line " + std::to_string(n + 1) + " differs from a plain split";
            else if (reader.lineNumber() != static_cast<long>(n + 1))
                problem = "the line number is not the count of lines";
            ++n;
        }
        if (!problem && n != expected.lines.size()) problem = "lines are missing";
        // The stray line after Ctrl-Z must be the one plainSplit found, and 0 when it found none.
        if (!problem && reader.strayAfterEnd() != expected.stray) problem = "data after Ctrl-Z is misplaced";
    }
    return problem;
}

std::optional<std::string> checkLoanFile(std::string_view bytes) {
    const MemoryFile file(bytes);
    if (!file.ok()) return std::nullopt;
    const Split split = plainSplit(bytes);
    using records::ReadRules;
    // The first three sets come from the named rule builders; the fourth is built field by field.
    const ReadRules rules[] = {
        ReadRules::copyBilling(std::string("1234567897")),
        ReadRules::copyBilling(std::nullopt),
        ReadRules::restoreBackup(),
        {records::FileKind::Billing, records::TrailerRule::Reported, records::EmployerRule::OfFirstLine, {}},
    };
    // The first problem under any rule set ends the check.
    for (const ReadRules& r : rules)
        if (auto bad = readUnder(file.path(), r, split)) return bad;
    return std::nullopt;
}

}  // namespace tav::fuzz
