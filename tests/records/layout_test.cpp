#include "records/layout.h"

#include <gtest/gtest.h>

#include <set>
#include <span>

#include "records/detail_record.h"

namespace tav::records {
namespace {

// Every table covers its record from position 1 to its length, field after field, with no gap,
// overlap or name used twice: a field added or widened in one place moves the rest.
TEST(Layout, EachRecordIsCoveredFieldAfterField) {
    struct Case {
        const char* record;
        std::span<const Field> fields;
        std::size_t length;
    };
    const Case cases[] = {
        {"detail", detail::kFields, 73},
        {"header", header::kFields, 46},
        {"trailer", trailer::kFields, 23},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        std::size_t next = 1;
        std::set<std::string> names;
        for (const Field& f : c.fields) {
            EXPECT_EQ(f.pos, next) << f.name;
            EXPECT_GT(f.width, 0u) << f.name;
            EXPECT_TRUE(names.insert(f.name).second) << f.name;
            next = f.end() + 1;
        }
        EXPECT_EQ(next - 1, c.length);
    }
    EXPECT_EQ(detail::kLength, 73u);
    EXPECT_EQ(header::kLength, 46u);
    EXPECT_EQ(trailer::kLength, 23u);
}

TEST(Layout, PositionsAreNamedAsTheMessagesShowThem) {
    EXPECT_EQ(positionsOf(detail::kLoantype), "position 45");
    EXPECT_EQ(positionsOf(detail::kSurname), "positions 13 to 27");
    EXPECT_EQ(positionsOf(detail::kAmounts), "positions 52 to 71");
    EXPECT_EQ(detail::fieldAt(28), &detail::kFields[3]);
    EXPECT_EQ(detail::fieldAt(29), nullptr);
    EXPECT_EQ(detail::kLoanAmount.largest(), 999999);
    EXPECT_EQ(trailer::kPenaltyTotal.largest(), 999999999);
}

// The sign at 72 belongs to the record: read when asked, whatever else stands there ignored.
TEST(Layout, TheSignAt72IsReadOnlyWhenAsked) {
    const std::string line = "100102030405DELA CRUZ      JUAN           A S04031500500000123450015025";
    struct Case {
        std::string sign;
        DetailRecord::Sign read;
        std::int64_t paidCents;
    };
    const Case cases[] = {
        {"-H", DetailRecord::Sign::Read, -15025}, {"-H", DetailRecord::Sign::Unread, 15025},
        {" H", DetailRecord::Sign::Read, 15025},  {"+H", DetailRecord::Sign::Read, 15025},
        {"", DetailRecord::Sign::Read, 15025},    {"-", DetailRecord::Sign::Read, -15025},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.sign + "\"");
        const DetailRecord r = DetailRecord::parse(line + c.sign, c.read);
        EXPECT_EQ(r.amountpaid.cents(), c.paidCents);
        EXPECT_EQ(r.penaltyamount.cents(), 12345);
    }
}

}  // namespace
}  // namespace tav::records
