/*
 * Turns the run's entries into a transmittal row, looks that row up in transreptbl, and records it
 * when the cover sheet first goes out. prepareTransmittal fixes the session's address lines and
 * file name, then transmittalEntries builds the row. transmittalList uses the row's key (employer
 * number, month and SBR/TR number) to choose between a first print and a reprint, and compares the
 * recorded figures with the diskette file's trailer. recordTransmittal runs the output and the
 * insert or completion inside one transaction. Lookups match only because the key values are
 * trimmed and upper-cased here the same way each time.
 */
#include "reports/transmittal.h"

#include <cmath>
#include <stdexcept>

#include "diskette/disk_writer.h"
#include "diskette/written_file.h"
#include "reports/report_messages.h"
#include "store/database.h"
#include "store/session.h"
#include "text/numeric.h"
#include "text/strings.h"

namespace tav::reports {

namespace {

// When several rows share a key, ORDER BY rowid with LIMIT 1 reads the one inserted first.
constexpr const char* kFindQuery =
    "SELECT eridnum, applicmon, sbrno, filname, totrec, totamtpd, datepd, prinstat FROM transreptbl "
    "WHERE eridnum = ? AND applicmon = ? AND sbrno = ? ORDER BY rowid LIMIT 1";

// A blank entry falls back to loanCount. Otherwise llround rounds half away from zero, so "12.5"
// gives 13 and "-2.5" gives -3.
std::int64_t recordCount(const std::string& entered, std::int64_t loanCount) {
    std::string count = text::trim(entered);
    if (count.empty()) return loanCount;
    std::optional<double> value = text::toNumber(count);
    if (!value) throw std::invalid_argument("The number of records \"" + count + "\" is not a number.");
    return std::llround(*value);
}

// A blank entry gives a default-constructed Money. Text that parseMoney rejects throws with the
// trimmed text quoted.
text::Money amount(const std::string& entered) {
    std::string amount = text::trim(entered);
    if (amount.empty()) return {};
    std::optional<text::Money> value = text::parseMoney(amount);
    if (!value) throw std::invalid_argument("The amount paid \"" + amount + "\" is not a number.");
    return *value;
}

}  // namespace

TransmittalRow transmittalEntries(const store::Session& s, std::int64_t loanCount, const text::Date& today) {
    TransmittalRow row;
    row.eridnum = text::trim(s.employerNumber);
    row.applicmon = text::trim(s.applicMonth);
    // Only sbrno and filname are upper-cased, so a number typed as "ab12" and one typed as "AB12"
    // find the same row.
    row.sbrno = text::toUpper(text::trim(s.prevSBRNum));
    row.filname = text::toUpper(text::trim(s.diskFileName));
    row.totrec = recordCount(s.prevSBREECnt, loanCount);
    row.totamtpd = amount(s.prevSBRAmt);
    row.datepd = text::trim(s.prevSBRDate);
    // With no date entered, the row takes today's date as mm/dd/yyyy.
    if (row.datepd.empty()) row.datepd = text::formatDate(today, "mm/dd/yyyy");
    // A new row counts as printed once recorded; completeTransmittal only changes rows still at 0.
    row.prinstat = 1;
    return row;
}

TransmittalRow prepareTransmittal(store::Session& s, const text::Date& today) {
    s.employerAddressText = titleCaseAddress(s.employerAddressText);
    s.employerAddress2Text = titleCaseAddress(s.employerAddress2Text);
    // The file name is completed before transmittalEntries reads the session, so the row's filname
    // carries the month suffix the cover sheet shows.
    s.diskFileName = transmittalFileName(s.diskFileName, s.applicMonth);
    return transmittalEntries(s, s.totEECount, today);
}

TransmittalList transmittalList(store::Database& db, const std::filesystem::path& programFolder,
                                const TransmittalRow& entries) {
    TransmittalList list;
    list.row = entries;
    const std::optional<TransmittalRow> row = findTransmittal(db, entries);
    // No recorded row means a first print that shows the entries as typed.
    if (!row) return list;
    list.recorded = true;
    list.reprint = row->prinstat != 0;
    // A row recorded but never printed (prinstat 0) keeps the entries on the cover sheet, not its
    // stored values.
    if (list.reprint) list.row = *row;
    // The cover sheet would no longer describe the file.
    const std::optional<records::TrailerRecord> file = diskette::disketteTrailer(programFolder, row->filname);
    // A missing trailer leaves differs empty. The comparison always uses the recorded row, even
    // when the entries are shown.
    if (file) {
        // For example, a trailer with 3 records, 100.00 paid and 20.00 penalty totals 120.00.
        // Against a recorded 3 and 120.00 it is silent, but a recorded 4 or 119.99 produces the
        // message.
        const text::Money fileTotal = file->totalPenalty + file->totalPaid;
        if (file->count != row->totrec || fileTotal != row->totamtpd)
            list.differs =
                messages::fileDiffers(row->filname, file->count, fileTotal, row->totrec, row->totamtpd);
    }
    return list;
}

bool recordTransmittal(store::Database& db, const TransmittalRow& entries,
                       const std::function<bool()>& output) {
    // The lookup, the write and the output run as one transaction. An early return or an exception
    // leaves the Transaction's destructor to roll back.
    store::Transaction transaction(db);
    const std::optional<TransmittalRow> row = findTransmittal(db, entries);
    if (!row) {
        insertTransmittal(db, entries);
        // The inserted row must be found again under the same key, or the insert is rolled back
        // through the throw.
        if (!findTransmittal(db, entries)) throw std::runtime_error(messages::kNotReadBack);
    } else if (row->prinstat == 0) {
        completeTransmittal(db, entries);
    }
    if (!output()) return false;
    transaction.commit();
    return true;
}

std::optional<TransmittalRow> findTransmittal(store::Database& db, const TransmittalRow& key) {
    store::Statement query = db.prepare(kFindQuery);
    // The three parameters follow kFindQuery's WHERE clause in order.
    query.bind(1, key.eridnum).bind(2, key.applicmon).bind(3, key.sbrno);
    if (!query.step()) return std::nullopt;
    TransmittalRow row;
    row.eridnum = query.text(0);
    row.applicmon = query.text(1);
    row.sbrno = query.text(2);
    row.filname = query.text(3);
    row.totrec = query.integer(4);
    row.totamtpd = text::Money::fromDouble(query.real(5));
    row.datepd = query.text(6);
    row.prinstat = query.integer(7);
    return row;
}

void insertTransmittal(store::Database& db, const TransmittalRow& row) {
    db.execute(
        "INSERT INTO transreptbl (eridnum, applicmon, sbrno, filname, totrec, totamtpd, datepd, prinstat) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        {row.eridnum, row.applicmon, row.sbrno, row.filname, row.totrec, row.totamtpd.toDouble(), row.datepd,
         row.prinstat});
}

void completeTransmittal(store::Database& db, const TransmittalRow& entries) {
    // The prinstat = 0 condition makes this a no-op on printed rows, and the key columns are never
    // rewritten.
    db.execute(
        "UPDATE transreptbl SET prinstat = 1, totrec = ?, totamtpd = ?, datepd = ?, filname = ? "
        "WHERE eridnum = ? AND applicmon = ? AND sbrno = ? AND prinstat = 0",
        {entries.totrec, entries.totamtpd.toDouble(), entries.datepd, entries.filname, entries.eridnum,
         entries.applicmon, entries.sbrno});
}

std::string titleCaseAddress(std::string_view line) {
    std::string cased;
    // Trimming cased on each pass drops the blank left by an empty piece. "12 main" becomes " 12",
    // then "12 Main", so only a one-word line keeps a leading blank.
    for (const std::string& piece : text::split(text::trim(line), ' ')) {
        // Working in UTF-32 keeps a multi-byte first letter whole. min keeps substr(1) in range
        // for an empty piece.
        std::u32string word = text::toUtf32(piece);
        std::string first = text::toUpper(text::toUtf8(word.substr(0, 1)));
        std::string rest = text::toLower(text::toUtf8(word.substr(std::min<std::size_t>(1, word.size()))));
        cased = text::trim(cased) + " " + first + rest;
    }
    return text::leftJustify(cased, 30);
}

std::string transmittalFileName(std::string_view diskFileName, std::string_view applicMonth) {
    std::string name(diskFileName);
    // Last four characters that are all digits (a YYMM already there) or ".txt" get no suffix.
    // Otherwise month "062005" appends "05" then "06".
    std::string last = text::right(name, 4);
    if (!text::isNumeric(last) && text::toLower(last) != ".txt")
        name += text::right(applicMonth, 2) + text::left(applicMonth, 2);
    return diskette::disketteFileName(name);
}

std::string transmittalTitle(const store::Session& s) {
    // The lines are joined by carriage returns. The name is padded, not trimmed, and the other
    // lines are trimmed.
    return text::leftJustify(s.employerNameText, 30) + "\r" + text::trim(s.employerAddressText) + "\r" +
           text::trim(s.employerAddress2Text) + "\r" + text::trim(s.employerTelephone);
}

}  // namespace tav::reports
