/*
 * Gives each test a scratch folder of its own. makeTempFolder builds an empty directory under the
 * system temp path, named from the test, the process id and a counter. removeTempFolder deletes
 * that directory even when a test has taken away its permissions. TempFolderTest calls the two
 * from gtest's SetUp and TearDown, so every test body finds dir() already created.
 */
#pragma once

#include <gtest/gtest.h>
#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

#include <atomic>
#include <cctype>
#include <filesystem>
#include <string>

namespace tav::testing {

#ifdef _WIN32
inline int processId() { return ::_getpid(); }
#else
inline int processId() { return ::getpid(); }
#endif

// A fresh empty folder named after the running test, unique in this process.
inline std::filesystem::path makeTempFolder() {
    // A static counter keeps two folders made in one process apart, even from the same test;
    // because it is atomic, concurrent calls never take the same number.
    static std::atomic<int> counter{0};
    std::string name = "run";
    // Outside a running test, current_test_info() is null and the name stays "run".
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info()) name = info->name();
    for (char& c : name) {
        // Any character that is not a letter or digit becomes '_', so "Foo/Bar" gives "Foo_Bar".
        // The cast to unsigned char keeps isalnum defined for high bytes.
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("tav-" + name + "-" + std::to_string(processId()) + "-" +
                                       std::to_string(counter++));
    // Clearing first means a leftover folder with the same pid and count cannot hand the test old
    // files.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Removes a folder made by makeTempFolder, even one a test left without write permission.
inline void removeTempFolder(const std::filesystem::path& dir) {
    std::error_code ec;
    // The error_code overloads never throw, and the loop stops at the first error. Adding
    // owner_all to each entry, and then to the folder itself, lets remove_all get into and delete
    // what a test made read-only.
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(dir, ec);
}

// A fresh empty folder per test, removed afterwards.
class TempFolderTest : public ::testing::Test {
  protected:
    void SetUp() override { dir_ = makeTempFolder(); }
    void TearDown() override { removeTempFolder(dir_); }
    const std::filesystem::path& dir() const { return dir_; }

  private:
    std::filesystem::path dir_;
};

}  // namespace tav::testing
