/*
 * Tests readKeyValue against an in-memory Registry filled through setValue, setDword and setString
 * under one key of the LocalMachine root. A parameterized suite stores raw value bytes and checks
 * the text given back: a REG_SZ loses one trailing NUL, a REG_DWORD is read low byte first and
 * written in decimal, and another type returns true while leaving the caller's text as it was.
 * Further tests check the bytes the setters store, case-insensitive key and value names, and that
 * each failed lookup empties the text and returns false.
 */
#include "platform/registry.h"

#include <gtest/gtest.h>

#include <ostream>

namespace tav::platform {
namespace {

// Every value in these tests is stored under this one key.
const std::string kKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";

// One stored value: its type code, its raw bytes, and the text readKeyValue must give for it.
struct ReadCase {
    const char* label;
    std::uint32_t type;
    std::vector<unsigned char> data;
    std::string expected;

    // Makes gtest print a case by its label instead of as raw bytes.
    friend void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.label; }
};

class GetKeyValueRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(GetKeyValueRead, GivesValueAsText) {
    const ReadCase& c = GetParam();
    Registry reg;
    // setValue stores the bytes as given, so layouts the setters would not produce, such as a
    // string without its NUL, can be tried.
    reg.setValue(RegRoot::LocalMachine, kKey, "PATH", c.type, c.data);

    // Starts non-empty so the test can tell whether the text was replaced, kept or emptied.
    std::string val = "previous";
    EXPECT_TRUE(readKeyValue(reg, RegRoot::LocalMachine, kKey, "PATH", val));
    EXPECT_EQ(val, c.expected);
}

// Dword10000 is bytes 10 27 00 00, read low byte first as 0x00002710 = 10000; DwordMax is
// 0xFFFFFFFF = 4294967295, so the full unsigned range is printed without a sign.
INSTANTIATE_TEST_SUITE_P(
    Values, GetKeyValueRead,
    ::testing::Values(ReadCase{"StringDropsFinalNul", REG_SZ, {'C', ':', '\\', 'x', 0}, "C:\\x"},
                      ReadCase{"StringWithoutNul", REG_SZ, {'a', 'b'}, "ab"},
                      ReadCase{"OnlyOneNulDropped", REG_SZ, {'a', 0, 0}, std::string("a\0", 2)},
                      ReadCase{"Dword10000", REG_DWORD, {0x10, 0x27, 0, 0}, "10000"},
                      // Each byte is two hex digits: 05 01 is 0x0105, not "1" "5".
                      ReadCase{"DwordSmallBytes", REG_DWORD, {0x05, 0x01, 0, 0}, "261"},
                      ReadCase{"DwordZero", REG_DWORD, {0, 0, 0, 0}, "0"},
                      ReadCase{"DwordMax", REG_DWORD, {0xFF, 0xFF, 0xFF, 0xFF}, "4294967295"},
                      ReadCase{"OtherTypeKeepsCallersText", 3, {1, 2, 3}, "previous"}),
    [](const auto& info) { return std::string(info.param.label); });

// 0x12345678 must be stored low byte first, 78 56 34 12, and read back as decimal 305419896; a
// string gets one NUL appended.
TEST(readKeyValue, SetDwordAndSetStringStoreThePlatformLayout) {
    Registry reg;
    reg.setDword(RegRoot::LocalMachine, kKey, "N", 0x12345678);
    reg.setString(RegRoot::LocalMachine, kKey, "S", "x");

    const Registry::Value* n = reg.find(RegRoot::LocalMachine, kKey, "N");
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->type, REG_DWORD);
    EXPECT_EQ(n->data, (std::vector<unsigned char>{0x78, 0x56, 0x34, 0x12}));
    const Registry::Value* str = reg.find(RegRoot::LocalMachine, kKey, "S");
    ASSERT_NE(str, nullptr);
    EXPECT_EQ(str->type, REG_SZ);
    EXPECT_EQ(str->data, (std::vector<unsigned char>{'x', 0}));

    std::string val;
    EXPECT_TRUE(readKeyValue(reg, RegRoot::LocalMachine, kKey, "N", val));
    EXPECT_EQ(val, "305419896");
}

TEST(readKeyValue, KeyAndValueNamesIgnoreCase) {
    Registry reg;
    reg.setString(RegRoot::LocalMachine, kKey, "Path", "C:\\TOOLS");

    std::string val;
    EXPECT_TRUE(
        readKeyValue(reg, RegRoot::LocalMachine, "software\\MICROSOFT\\shared tools\\msinfo", "PATH", val));
    EXPECT_EQ(val, "C:\\TOOLS");
}

TEST(readKeyValue, FailuresEmptyTheTextAndGiveFalse) {
    Registry reg;
    reg.setString(RegRoot::LocalMachine, kKey, "PATH", "C:\\TOOLS");
    reg.setString(RegRoot::LocalMachine, kKey, "HUGE", std::string(1024, 'x'));  // 1025 bytes with the NUL

    struct Case {
        RegRoot root;
        std::string key;
        std::string name;
    };
    // Values are looked up only in the named key: SOFTWARE itself has no PATH although a key below
    // it does.
    const Case cases[] = {
        {RegRoot::LocalMachine, "SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO"},  // no such key
        {RegRoot::CurrentUser, kKey, "PATH"},                                             // other root
        {RegRoot::LocalMachine, kKey, "MSINFO"},                                          // no such value
        {RegRoot::LocalMachine, kKey, "HUGE"},                                            // over 1024 bytes
        {RegRoot::LocalMachine, "SOFTWARE", "PATH"},                                      // a parent key
    };
    for (const Case& c : cases) {
        // Starts as "previous" so each failure is seen to empty the text, unlike an unknown type,
        // which keeps it.
        std::string val = "previous";
        EXPECT_FALSE(readKeyValue(reg, c.root, c.key, c.name, val)) << c.key << " / " << c.name;
        EXPECT_EQ(val, "") << c.key << " / " << c.name;
    }
}

}  // namespace
}  // namespace tav::platform
