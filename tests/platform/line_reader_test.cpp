/*
 * Exercises LineReader by writing exact bytes to a file in the per-test temporary folder, opening
 * a reader on it and pulling lines with next until it returns false. The shared helper readAll
 * also checks that a clean read never reports failure and that next keeps returning false once the
 * end is reached. Separate tests cover line endings and the Ctrl-Z end-of-text mark, lines around
 * a 64 KiB boundary, where data follows the mark, line numbering, the length limit, a file changed
 * after opening, and refusal of missing or non-regular files.
 */
#include "platform/line_reader.h"

#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#include <fstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace tav::platform {
namespace {

// One table row: a label printed on failure, the exact bytes written to the file, and the lines
// next must yield, in order.
struct LinesCase {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;
};

class LineReaderTest : public testing::TempFolderTest {
  protected:
    // Writes in binary mode so no line-end translation happens on Windows; the temporary ofstream
    // is flushed and closed at the end of its full expression, before the reader opens the file.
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
    // In "empty lines kept", the leading CR LF ends an empty line and the LF another, "a" ends at
    // the lone CR, and the final CR LF ends one more empty line, giving "", "", "a", "".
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
    // Every case reuses one file name; the ofstream truncates it, so no case sees a previous
    // case's bytes.
    for (const LinesCase& c : cases) EXPECT_EQ(readAll(c.bytes), c.lines) << c.what;
}

// Lines longer than the reader's buffer, and a CR LF split where one read ends and the next
// begins, come back whole.
TEST_F(LineReaderTest, LinesAcrossItsBufferComeBackWhole) {
    // At length chunk - 1 the CR is the last byte of the first 64 KiB and the LF the first byte of
    // the next, so the CR LF is split; the other lengths put the line end on or past the boundary.
    const std::size_t chunk = 64 * 1024;
    for (std::size_t length : {chunk - 1, chunk, chunk + 1, 3 * chunk + 7}) {
        const std::string a(length, 'a');
        EXPECT_EQ(readAll(a + "\r\nb\r\n"), (std::vector<std::string>{a, "b"})) << length;
        // A lone CR at a boundary, not followed by LF, must still end the line, and the last line
        // without a line end must still be returned.
        EXPECT_EQ(readAll(a + "\rb"), (std::vector<std::string>{a, "b"})) << length;
    }
}

TEST_F(LineReaderTest, TellsWhereDataFollowsTheEndOfFileMark) {
    const struct {
        const char* what;
        std::string bytes;
        long stray;
    } cases[] = {
        {"mark at the end", "a\r\nb\r\n\x1a", 0},
        {"marks and line ends after it", "a\r\n\x1a\r\n\x1a\x1a\n\r", 0},
        {"text right after the mark",
         "a\r\n\x1a"
         "b",
         2},
        {"text after a mark inside a line",
         "a\x1a"
         "b",
         1},
        {"text two lines on", "a\r\n\x1a\r\n\r\nb", 4},
        {"a blank is data too", "a\r\n\x1a ", 2},
    };
    for (const auto& c : cases) {
        const auto file = dir() / "lines.txt";
        std::ofstream(file, std::ios::binary) << c.bytes;
        LineReader reader(file);
        std::string line;
        // strayAfterEnd is checked only once next has returned false.
        while (reader.next(line)) {
        }
        EXPECT_EQ(reader.strayAfterEnd(), c.stray) << c.what;
    }
}

TEST_F(LineReaderTest, CountsTheLinesItReturns) {
    const auto file = dir() / "lines.txt";
    std::ofstream(file, std::ios::binary) << "a\r\n\r\nc";
    LineReader reader(file);
    // next is called here with a std::string_view rather than a std::string.
    std::string_view line;
    // For "a\r\n\r\nc", lineNumber is 1 after "a", 2 after the empty line and 3 after the
    // unterminated "c": empty lines are counted too.
    for (long n = 1; n <= 3; ++n) {
        ASSERT_TRUE(reader.next(line));
        EXPECT_EQ(reader.lineNumber(), n);
    }
    EXPECT_FALSE(reader.next(line));
}

// A line past the limit ends the reading at once, its number told; the buffer never grows for it,
// however long the line.
TEST_F(LineReaderTest, ALineLongerThanTheLimitEndsTheReadingAtOnce) {
    const auto file = dir() / "long.txt";
    // The third line is either one byte past the 1024-byte limit or 20 MiB (20 << 20).
    for (const std::size_t length : {std::size_t{1025}, std::size_t{20} << 20}) {
        // trunc rewrites the file for the second length; the short line and a line of exactly 1024
        // bytes come before the over-long one.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << "short\r\n"
                                                                << std::string(1024, 'x') << "\r\n"
                                                                << std::string(length, 'y') << "\r\nlast\r\n";
        LineReader reader(file, 1024);
        std::string line;
        ASSERT_TRUE(reader.next(line));
        ASSERT_TRUE(reader.next(line));
        EXPECT_EQ(line.size(), 1024u) << "a line of the limit itself is read";
        EXPECT_FALSE(reader.next(line));
        EXPECT_TRUE(reader.tooLong());
        // Being too long is an outcome separate from failed.
        EXPECT_FALSE(reader.failed());
        // lineNumber names the over-long line even though next returned false for it.
        EXPECT_EQ(reader.lineNumber(), 3);
        EXPECT_FALSE(reader.next(line)) << "and stays ended";
    }
}

// A file that changes under the reader is told by the file's identity, size and times, each read
// through the system's own calls: cut short and grown are seen, a file left alone is not.
TEST_F(LineReaderTest, AFileChangedWhileReadIsSeenAsChanged) {
    struct Case {
        const char* what;
        void (*change)(const std::filesystem::path&);
        bool changed;
    };
    // "cut short" resizes the 6-byte "A\r\nB\r\n" to 3, leaving "A\r\n"; "grown" appends a third
    // line.
    const Case cases[] = {
        {"left alone", [](const std::filesystem::path&) {}, false},
        {"grown", [](const std::filesystem::path& f) { std::ofstream(f, std::ios::binary | std::ios::app) << "C\r\n"; },
         true},
        {"cut short", [](const std::filesystem::path& f) { std::filesystem::resize_file(f, 3); }, true},
    };
    for (const Case& c : cases) {
        // A separate file per case, named from its label, so one case's change cannot reach
        // another's reader.
        const auto file = dir() / (std::string(c.what) + ".txt");
        std::ofstream(file, std::ios::binary) << "A\r\nB\r\n";
        LineReader reader(file);
        std::string line;
        // One line is read before the change so the reader has already begun on the file.
        ASSERT_TRUE(reader.next(line)) << c.what;
        c.change(file);
        EXPECT_EQ(reader.changedSinceOpened(), c.changed) << c.what;
    }
}

TEST_F(LineReaderTest, MissingFileIsAnError) {
    // A missing path fails in the constructor, before any next.
    EXPECT_THROW(LineReader(dir() / "none.txt"), std::runtime_error);
}

// Opening a FIFO for reading once waited for a writer that never came. On Windows the same is a
// named pipe, and the endless device is NUL.
TEST_F(LineReaderTest, OnlyARegularFileIsRead) {
#ifdef _WIN32
    // The process id in the pipe name keeps test runs that happen at the same time from colliding.
    const std::wstring pipeName = L"\\\\.\\pipe\\tav-line-reader-" + std::to_wstring(::GetCurrentProcessId());
    const HANDLE pipe = ::CreateNamedPipeW(pipeName.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE, 1, 4096, 4096,
                                           0, nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    EXPECT_THROW(LineReader{std::filesystem::path(pipeName)}, NotARegularFile);
    ::CloseHandle(pipe);
    EXPECT_THROW(LineReader("NUL"), NotARegularFile);
#else
    // The FIFO has no writer, so a constructor that opened it before checking its type would leave
    // the test hanging.
    ASSERT_EQ(::mkfifo((dir() / "fifo").c_str(), 0600), 0);
    EXPECT_THROW(LineReader(dir() / "fifo"), NotARegularFile);
    EXPECT_THROW(LineReader("/dev/zero"), NotARegularFile);
#endif
    // The temporary folder itself is a directory, refused on every platform.
    EXPECT_THROW(LineReader{dir()}, NotARegularFile);
}

}  // namespace
}  // namespace tav::platform
