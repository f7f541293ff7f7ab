#include "store/session.h"

#include <gtest/gtest.h>

namespace tav::store {
namespace {

TEST(SetDirPath, EndsInExactlyOneSeparator) {
    const struct {
        const char* cur;
        const char* dir;
    } cases[] = {
        {"/", "/"}, {"/data", "/data/"}, {"/data/", "/data/"}, {"/home/clerk/A", "/home/clerk/A/"}, {"", "/"},
    };
    for (const auto& c : cases) {
        Session s;
        s.strCurPath = c.cur;
        s.strDirPath = "stale";
        SetDirPath(s);
        EXPECT_EQ(s.strDirPath, c.dir) << '"' << c.cur << '"';
        EXPECT_EQ(s.strCurPath, c.cur);
    }
}

}  // namespace
}  // namespace tav::store
