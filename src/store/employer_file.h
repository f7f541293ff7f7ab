#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The employer profile file, empdet.txt in the program folder: one line of five ":"-separated
// fields, CR LF at its end. This is the one place that finds, builds, reads and writes it.
namespace tav::store {

struct Session;

// The five fields as typed on the employer screen; the line's rules are applied when it is built.
struct EmployerFields {
    std::string number;  // the ten digits, without dashes
    std::string name;
    std::string address;
    std::string address2;
    std::string telephone;
};

// Number left-justified in 10; name trimmed and upper-cased (a single blank when empty); first
// address line trimmed, upper-cased and left-justified in 30; second address line like the name;
// telephone trimmed. No line end.
std::string formatEmpdetLine(const EmployerFields& fields);

class EmployerFile {
  public:
    static constexpr const char* kFileName = "empdet.txt";

    explicit EmployerFile(const std::filesystem::path& programFolder);

    const std::filesystem::path& path() const { return path_; }
    bool exists() const;

    // The first line split at every ":" (so a ":" typed into a field gives more than five
    // pieces). An empty file reads as one empty line. Throws std::system_error when it cannot be
    // read.
    std::vector<std::string> readPieces() const;

    // True when `number` equals, exactly, the first ten characters of the first line. An empty
    // file registers nobody. Throws std::system_error when the file cannot be read.
    bool isRegistered(const std::string& number) const;
    // The registered number: the first ten characters of the first line; nullopt when empty.
    std::optional<std::string> registeredNumber() const;

    // Replaces the file with `line` and CR LF through a temporary file in the same folder, so a
    // failure leaves the old file as it was. A new file is owner-only (hidden) from its first
    // byte; an existing one keeps its mode. Throws std::runtime_error with the OS error text, and
    // std::invalid_argument, writing nothing, for a line that is not five ":"-separated fields
    // starting with a valid ten-digit employer number.
    void write(const std::string& line) const;

  private:
    std::string firstLine() const;

    std::filesystem::path path_;
};

// The employer values of the run from the file: number, name and address lines left-justified in
// 10, 30 and 30 characters, the telephone as it stands. A ":" typed into a field splits the
// line into more pieces: then no value is taken. Throws std::system_error when it cannot be read.
void loadEmployer(const EmployerFile& file, Session& session);

}  // namespace tav::store
