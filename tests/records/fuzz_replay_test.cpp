#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fuzz/record_checks.h"

namespace tav::fuzz {
namespace {

namespace fs = std::filesystem;

// The inputs that once failed (tests/data/fuzz) and the fuzzer's seeds (fuzz/corpus) hold every
// check the fuzz target makes.
TEST(FuzzInputs, HoldEveryCheck) {
    int inputs = 0;
    for (const fs::path& folder : {fs::path(TAV_TEST_DATA) / "fuzz", fs::path(TAV_FUZZ_CORPUS)}) {
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            EXPECT_EQ(checkRecordLine(bytes.str()), std::nullopt) << entry.path();
            EXPECT_EQ(checkLineReader(bytes.str()), std::nullopt) << entry.path();
            EXPECT_EQ(checkLoanFile(bytes.str()), std::nullopt) << entry.path();
            ++inputs;
        }
    }
    EXPECT_GE(inputs, 3);
}

}  // namespace
}  // namespace tav::fuzz
