/*
 * Checks setFolderPath, which sets folderPath from programFolderPath ending in exactly one slash,
 * so "" gives "/". programFolderPath is left unchanged.
 */
#include "store/session.h"

#include <gtest/gtest.h>

namespace tav::store {
namespace {

TEST(setFolderPath, EndsInExactlyOneSeparator) {
    const struct {
        const char* cur;
        const char* dir;
    } cases[] = {
        {"/", "/"}, {"/data", "/data/"}, {"/data/", "/data/"}, {"/home/clerk/A", "/home/clerk/A/"}, {"", "/"},
    };
    for (const auto& c : cases) {
        Session s;
        s.programFolderPath = c.cur;
        // The stale value shows that folderPath is overwritten, not appended to.
        s.folderPath = "stale";
        setFolderPath(s);
        EXPECT_EQ(s.folderPath, c.dir) << '"' << c.cur << '"';
        EXPECT_EQ(s.programFolderPath, c.cur);
    }
}

}  // namespace
}  // namespace tav::store
