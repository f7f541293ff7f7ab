#include "platform/line_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace tav::platform {
namespace {

struct LinesCase {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;
};

class LineReaderTest : public testing::TempFolderTest {
  protected:
    std::vector<std::string> readAll(const std::string& bytes) {
        const auto file = dir() / "lines.txt";
        std::ofstream(file, std::ios::binary) << bytes;
        LineReader reader(file);
        std::vector<std::string> lines;
        std::string line;
        while (reader.next(line)) lines.push_back(line);
        EXPECT_FALSE(reader.failed());
        EXPECT_FALSE(reader.next(line)) << "the end stays the end";
        return lines;
    }
};

TEST_F(LineReaderTest, EndsLinesAtAnyLineEndAndTextAtCtrlZ) {
    const std::vector<LinesCase> cases = {
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"LF", "a\nb\n", {"a", "b"}},
        {"lone CR", "a\rb\r", {"a", "b"}},
        {"no final line end", "a\r\nb", {"a", "b"}},
        {"empty lines kept", "\r\n\na\r\r\n", {"", "", "a", ""}},
        {"empty file", "", {}},
        {"NUL is a byte", std::string("a\0b\r\n", 5), {std::string("a\0b", 3)}},
        {"Ctrl-Z after the last line", "a\r\nb\r\n\x1a", {"a", "b"}},
        {"Ctrl-Z ends a line and the text",
         "a\r\nb\x1a"
         "c\r\nd\r\n",
         {"a", "b"}},
    };
    for (const LinesCase& c : cases) EXPECT_EQ(readAll(c.bytes), c.lines) << c.what;
}

TEST_F(LineReaderTest, MissingFileIsAnError) {
    EXPECT_THROW(LineReader(dir() / "none.txt"), std::runtime_error);
}

}  // namespace
}  // namespace tav::platform
