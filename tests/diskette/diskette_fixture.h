#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "store/database.h"
#include "store/value.h"
#include "support/screen_fixture.h"

namespace tav::diskette {

// One loan row as the table holds it.
struct Row {
    std::string korno;
    std::string surname;
    std::string givenname;
    std::string midinit;
    store::Value loantype;
    std::string dategranted;
    double loanamount;
    store::Value penaltyamount;
    store::Value amountpaid;
    store::Value remarks;
};

// A registered employer (ACME TRADING, 1234567897) with the month 06/2005 chosen, and helpers to
// fill the loan table and read the files.
class DisketteFixture : public testing::ScreenFixture {
  protected:
    static constexpr const char* kHeader = "001234567897ACME TRADING                  0506";

    DisketteFixture();

    void insert(const std::vector<Row>& rows);
    // Every row, every column, in KOR-number order, as text ("<null>" for null).
    std::vector<std::vector<std::string>> table();

    std::filesystem::path programFile() const { return programDir() / "ABCD0506.txt"; }
    std::filesystem::path backupFile() const { return programDir() / "BACKUP" / "ABCD0506.txt"; }
    std::filesystem::path disketteFile() const { return disketteDir() / "ABCD0506.TXT"; }

    // A trailer line from its count and its two totals in hundredths, as the file holds them.
    static std::string trailer(const std::string& count, const std::string& penalties,
                               const std::string& paid) {
        return "99" + count + penalties + paid;
    }

    // The lines of a file, without their CR LF; fails the test when a line ends otherwise.
    static std::vector<std::string> lines(const std::filesystem::path& file);

    // Every regular file below the root, relative to it, sorted: what a failed run must not add.
    std::vector<std::string> files() const;

    store::Database db;
};

}  // namespace tav::diskette
