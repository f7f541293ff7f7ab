#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The employer profile file: one line of five ":"-separated fields, CR LF at its end. This is
// the one place that builds and reads that line.
namespace tav::employer {

inline constexpr const char* kEmpdetFile = "empdet.txt";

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

// The file's first line split at every ":" (so a ":" typed into a field gives more than five
// pieces). An empty file reads as one empty line. Throws std::system_error when it cannot be read.
std::vector<std::string> readEmpdetPieces(const std::filesystem::path& file);

// Replaces the file with `line` and CR LF through a temporary file in the same folder, so a
// failure leaves the old file as it was. Throws std::runtime_error with the OS error text.
void writeEmpdet(const std::filesystem::path& file, const std::string& line);

}  // namespace tav::employer
