/*
 * Rest_Back opens the loan database, lets SetDirPath fill the session's chosen folder and file,
 * and, for the "Copy Billing Records" title, checks the header's employer number against
 * empdet.txt before touching anything. replaceRows() then deletes every row and inserts the detail
 * lines inside one store::Transaction that commits only at the end. Empty, unreadable or invalid
 * input is reported through context.ui as a message box, never as an exception.
 */
#include "billing/rest_back.h"

#include <filesystem>
#include <stdexcept>

#include "forms/ui.h"
#include "platform/line_reader.h"
#include "records/detail_record.h"
#include "records/header_record.h"
#include "store/database.h"
#include "store/schema.h"
#include "text/strings.h"

namespace tav::billing {

namespace fs = std::filesystem;
using forms::Buttons;
using forms::Icon;

namespace {

constexpr const char* kNoFile = "You have not selected a file to restore.";
constexpr const char* kEmployerMismatch =
    "Employer ID number from DISK is not equal to REGISTERED.\rCopy Billing is discontinued.";
constexpr const char* kInvalidCharacter =
    "There is an invalid character (not numeric).\rPlease check loan amount, penalty amount and amount "
    "paid.";
// Added after the title, leading space and all.
constexpr const char* kDone = " Done.";
// Added after the file's path.
constexpr const char* kEmpty = " is empty.";
constexpr const char* kRestoreError = "Error in restoration... ";

// The ten placeholders are bound in this order by replaceRows().
constexpr const char* kInsert =
    "INSERT INTO tavtrndat (korno, surname, givenname, midinit, loantype, dategranted, loanamount, "
    "penaltyamount, amountpaid, remarks) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

// The file has no first line to read.
struct EmptyFile {};

bool isCopyBilling(const std::string& title) {
    // Trimmed and upper-cased first, so "Copy Billing Records" matches.
    return text::toUpper(text::trim(title)) == "COPY BILLING RECORDS";
}

// Only a file with no line throws EmptyFile; a failed read throws std::runtime_error, so an
// unreadable file is not reported as empty.
std::string firstLine(const fs::path& file) {
    platform::LineReader reader(file);
    std::string line;
    if (reader.next(line)) return line;
    if (reader.failed()) throw std::runtime_error("Cannot read " + file.string());
    throw EmptyFile{};
}

enum class Outcome { Replaced, InvalidAmounts };

// The old rows go and the new ones come in one transaction: any way out but the commit
// (an exception, or invalid amounts) rolls the table back to what it was.
Outcome replaceRows(store::Database& db, const fs::path& file) {
    platform::LineReader reader(file);
    store::Transaction tx(db);
    // Inside the transaction, so a rollback brings the deleted rows back.
    db.execute("DELETE FROM tavtrndat");
    store::Statement insert = db.prepare(kInsert);
    std::string line;
    for (long number = 1; reader.next(line); ++number) {
        records::DetailRecord r;
        try {
            // Only detail lines become rows; header, trailer and any other type are skipped.
            if (records::recordType(line) != records::DetailRecord::kTypeNumber) continue;
            r = records::DetailRecord::parse(line);
        } catch (const records::AmountsNotNumeric&) {
            return Outcome::InvalidAmounts;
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
            .bind(8, r.penaltyamount)
            .bind(9, r.amountpaid)
            .bind(10, r.remarks);
        insert.step();
        // Reset so the same statement can be bound again for the next row.
        insert.reset();
    }
    // Checked before the commit, so a read that stops partway leaves the old rows.
    if (reader.failed()) throw std::runtime_error("Cannot read " + file.string());
    tx.commit();
    return Outcome::Replaced;
}

}  // namespace

bool IsRegisteredER(const store::Session& session, const std::string& number) {
    platform::LineReader reader(session.folders.program / "empdet.txt");
    std::string line;
    if (!reader.next(line)) return false;
    // An exact match of ten characters: with a line "1234567890ACME", "1234567890" matches but
    // "123456789" never does.
    return text::left(line, 10) == number;
}

void Rest_Back(app::Context& context, const std::string& title) {
    forms::Ui& ui = context.ui;
    store::Session& s = context.session;
    try {
        store::Database db = store::openLoanDatabase(s.folders.program);
        store::SetDirPath(s);
        // A chooser mode of 0 ends the restore without a message.
        if (s.chooserMode == 0) return;
        if (s.strFileName.empty()) {
            ui.msgBox(kNoFile);
            return;
        }
        // Joined as plain strings, so strDirPath must already end with a separator.
        const fs::path file = s.strDirPath + s.strFileName;
        if (isCopyBilling(title)) {
            records::HeaderRecord header = records::HeaderRecord::parse(firstLine(file));
            if (!IsRegisteredER(s, header.erNum)) {
                ui.msgBox(kEmployerMismatch, Buttons::OK, Icon::Exclamation, title);
                return;
            }
        }
        if (replaceRows(db, file) == Outcome::InvalidAmounts) {
            // The database is closed before the message is shown.
            db.close();
            ui.msgBox(kInvalidCharacter, Buttons::OK, Icon::Critical);
            return;
        }
        db.close();
        // Cleared only after a successful replacement.
        s.chooserMode = 0;
        ui.msgBox(title + kDone);
    } catch (const EmptyFile&) {
        ui.msgBox(s.strDirPath + s.strFileName + kEmpty);
    } catch (const std::exception& e) {
        ui.msgBox(kRestoreError + std::string(e.what()));
    }
}

}  // namespace tav::billing
