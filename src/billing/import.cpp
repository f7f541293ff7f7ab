#include "billing/import.h"

#include <stdexcept>

#include "platform/line_reader.h"
#include "records/detail_record.h"
#include "records/header_record.h"

namespace tav::billing {

namespace fs = std::filesystem;
using Kind = ImportResult::Kind;

namespace {

constexpr const char* kEmployerMismatch =
    "Employer ID number from DISK is not equal to REGISTERED.\rCopy Billing is discontinued.";
constexpr const char* kInvalidCharacter =
    "There is an invalid character (not numeric).\rPlease check loan amount, penalty amount and amount "
    "paid.";
constexpr const char* kEmpty = " is empty.";
constexpr const char* kRestoreError = "Error in restoration... ";

constexpr const char* kInsert =
    "INSERT INTO tavtrndat (korno, surname, givenname, midinit, loantype, dategranted, loanamount, "
    "penaltyamount, amountpaid, remarks) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

// The file has no first line to read.
struct EmptyFile {};

std::string firstLine(const fs::path& file) {
    platform::LineReader reader(file);
    std::string line;
    if (reader.next(line)) return line;
    if (reader.failed()) throw std::runtime_error("Cannot read " + file.string());
    throw EmptyFile{};
}

// The old rows go and the new ones come in one transaction: any way out but the commit
// (an exception, or invalid amounts) rolls the table back to what it was.
ImportResult replaceRows(store::Database& db, const fs::path& file) {
    platform::LineReader reader(file);
    store::Transaction tx(db);
    db.execute("DELETE FROM tavtrndat");
    store::Statement insert = db.prepare(kInsert);
    std::string line;
    long rows = 0;
    for (long number = 1; reader.next(line); ++number) {
        records::DetailRecord r;
        try {
            if (records::recordType(line) != records::DetailRecord::kTypeNumber) continue;
            r = records::DetailRecord::parse(line);
        } catch (const records::AmountsNotNumeric&) {
            return {Kind::InvalidAmounts, 0, kInvalidCharacter};
        } catch (const records::FieldError& e) {
            throw std::runtime_error("line " + std::to_string(number) + ": " + e.what());
        }
        insert.bind(1, r.korno)
            .bind(2, r.surname)
            .bind(3, r.givenname)
            .bind(4, r.midinit)
            .bind(5, r.loantype)
            .bind(6, r.dategranted)
            .bind(7, r.loanamount)
            .bind(8, r.penaltyamount.toDouble())
            .bind(9, r.amountpaid.toDouble())
            .bind(10, r.remarks);
        insert.step();
        insert.reset();
        ++rows;
    }
    if (reader.failed()) throw std::runtime_error("Cannot read " + file.string());
    tx.commit();
    return {Kind::Done, rows, {}};
}

}  // namespace

ImportResult importLoanFile(store::Database& db, const fs::path& file, store::ChooserMode mode,
                            const std::optional<std::string>& registeredEr) {
    try {
        if (mode == store::ChooserMode::CopyBilling) {
            const records::HeaderRecord header = records::HeaderRecord::parse(firstLine(file));
            if (registeredEr != header.erNum) return {Kind::EmployerMismatch, 0, kEmployerMismatch};
        }
        return replaceRows(db, file);
    } catch (const EmptyFile&) {
        return {Kind::EmptyFile, 0, file.string() + kEmpty};
    } catch (const std::exception& e) {
        return {Kind::Failed, 0, kRestoreError + std::string(e.what())};
    }
}

}  // namespace tav::billing
