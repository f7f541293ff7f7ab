#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/screen_fixture.h"

namespace tav::billing {

// The registered employer of the fixture files, and helpers to place a billing file, seed the
// loan table and read it back.
class BillingFixture : public testing::ScreenFixture {
  protected:
    static constexpr const char* kRegistered = "1234567897";

    BillingFixture();

    static std::string fixture(const std::string& name);
    // Seeds tavtrndat with two rows an import must either replace or leave alone.
    void seedOldRows();
    // Every row, every column, in insertion order, as text ("<null>" for null).
    std::vector<std::vector<std::string>> rows();
    // The names of what stands in `folder`.
    static std::set<std::string> namesIn(const std::filesystem::path& folder);
};

}  // namespace tav::billing
