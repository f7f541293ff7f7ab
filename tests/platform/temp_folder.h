/*
 * Gives each test a fresh empty folder under the system temporary directory, made in SetUp and
 * removed in TearDown; tests reach it through dir().
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <filesystem>
#include <string>

namespace tav::testing {

// A fresh empty folder per test, removed afterwards.
class TempFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Shared across the process, so repeated tests of one name get distinct folders; the pid
        // separates processes.
        static std::atomic<int> counter{0};
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name) {
            // Turns characters such as the / in parameterized test names into _, keeping one path
            // component.
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        }
        dir_ = std::filesystem::temp_directory_path() /
               ("tav-" + name + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code form keeps a failed removal from throwing out of TearDown.
        std::filesystem::remove_all(dir_, ec);
    }
    const std::filesystem::path& dir() const { return dir_; }

  private:
    std::filesystem::path dir_;
};

}  // namespace tav::testing
