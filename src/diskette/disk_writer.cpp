#include "diskette/disk_writer.h"

#include <algorithm>
#include <array>
#include <exception>

#include "diskette/generation_messages.h"
#include "platform/atomic_file.h"
#include "platform/folders.h"
#include "records/diskette_file_writer.h"
#include "store/cents_sql.h"
#include "store/kor.h"
#include "store/loan_columns.h"
#include "store/totals.h"
#include "text/numeric.h"
#include "text/strings.h"

namespace tav::diskette {

namespace fs = std::filesystem;
using Kind = DisketteResult::Kind;

namespace {

using Col = store::LoanColumn;

// What a detail record is written from.
constexpr std::array kWritten = {Col::korno,      Col::surname,     Col::givenname,  Col::midinit,
                                 Col::loantype,   Col::dategranted, Col::loanamount, Col::penaltyamount,
                                 Col::amountpaid, Col::remarks};

// The column's place in the query's result, counting from 0.
constexpr int at(Col c) { return store::placeOf(kWritten, c) - 1; }

// The amounts come as whole hundredths rounded by the expression the control totals use
// (store::centsSql), so the detail records, the trailer and the reconciliation agree to the
// cent. Rows of one member keep the order in which they were stored.
std::string rowsQuery() {
    std::string columns;
    for (Col c : kWritten) {
        if (!columns.empty()) columns += ", ";
        const std::string name = store::columnName(c);
        columns += c == Col::penaltyamount || c == Col::amountpaid ? store::centsSql(name) : name;
    }
    return "SELECT " + columns + " FROM tavtrndat ORDER BY " + store::columnName(Col::korno) + ", rowid";
}

// A row as the table holds it: a null text empty, a null amount 0 and a null remark one blank.
// The writer carries the names and loan type in upper case.
records::DetailRecord detailOf(const store::Statement& row) {
    records::DetailRecord r;
    r.korno = row.text(at(Col::korno));
    r.surname = row.text(at(Col::surname));
    r.givenname = row.text(at(Col::givenname));
    r.midinit = row.text(at(Col::midinit));
    r.loantype = row.text(at(Col::loantype));
    r.dategranted = row.text(at(Col::dategranted));
    r.loanamount = row.real(at(Col::loanamount));
    r.penaltyamount = text::Money::fromCents(row.integer(at(Col::penaltyamount)));
    r.amountpaid = text::Money::fromCents(row.integer(at(Col::amountpaid)));
    r.remarks = row.isNull(at(Col::remarks)) ? " " : row.text(at(Col::remarks));
    return r;
}

std::string memberOf(const records::DetailRecord& r) {
    return store::displayKorNo(text::trim(r.korno)) + " " + memberName(r);
}

struct Refusal {
    std::string message;
};

// What no row can mend is refused before the first row is read, from the totals kept beside the
// rows: too many rows, or a total already past what the trailer holds, at any size in the same
// time. A total below zero is left to the walk, which names the row behind it.
void refuseWhatNoRowCanMend(store::Database& db) {
    const store::LoanTotals totals = store::loanTotals(db);
    const records::TrailerRecord bound{totals.rows, std::max(totals.penalty, text::Money()),
                                       std::max(totals.amountPaid, text::Money())};
    if (const std::optional<std::string> field = bound.validate())
        throw Refusal{messages::kNotGenerated + ("The " + *field) + messages::kDoesNotFit};
}

DisketteResult writeProgramFile(store::Database& db, const DisketteJob& job, const fs::path& target) {
    if (job.refuseUnfit) refuseWhatNoRowCanMend(db);
    // Opened at the first line, so a header that does not fit leaves no trace.
    std::optional<platform::AtomicFile> file;
    records::TrailerRecord trailer;
    try {
        records::DisketteFileWriter writer(
            [&](std::string_view bytes) {
                if (!file) file.emplace(target);
                file->write(bytes);
            },
            records::HeaderRecord::forMonth(job.erNum, job.erName, job.applicMonth), job.refuseUnfit);
        forEachRowAsWritten(db, [&writer](const records::DetailRecord& r) { writer.add(r); });
        trailer = writer.finish();
    } catch (const records::UnfitValue& unfit) {
        throw Refusal{messages::kNotGenerated +
                      ("The " + unfit.field + (unfit.record ? " of " + memberOf(*unfit.record) : "")) +
                      messages::kDoesNotFit};
    }
    file->commit();

    DisketteResult result;
    result.kind = Kind::Written;
    result.rows = trailer.count;
    result.totalPenalty = trailer.totalPenalty;
    result.totalPaid = trailer.totalPaid;
    result.file = target;
    return result;
}

void copyInto(const fs::path& file, const fs::path& folder, const std::string& name, DisketteResult& result) {
    try {
        platform::copyFileAtomically(file, platform::entryIgnoringCase(folder, name));
        result.copiedTo.push_back(folder);
    } catch (const std::exception& e) {
        result.copyFailures.emplace_back(e.what());
    }
}

}  // namespace

void forEachRowAsWritten(store::Database& db, const std::function<void(const records::DetailRecord&)>& each) {
    store::Statement rows = db.prepare(rowsQuery());
    while (rows.step()) each(detailOf(rows));
}

std::string memberName(const records::DetailRecord& r) {
    std::string name = text::trim(r.surname) + ", " + text::trim(r.givenname);
    if (!text::trim(r.midinit).empty()) name += " " + text::trim(r.midinit);
    return name;
}

std::string employerFilePrefix(const std::string& name) {
    return text::toUpper(text::leftJustify(text::left(text::trim(name), 4), 4));
}

std::string completeDiskFileName(const std::string& diskFileName, const std::string& applicMonth,
                                 const std::string& erName) {
    if (text::length(diskFileName) != 4) return diskFileName;
    if (!text::isNumeric(diskFileName))
        return diskFileName + text::right(applicMonth, 2) + text::left(applicMonth, 2);
    return employerFilePrefix(erName) + diskFileName;
}

std::string disketteFileName(const std::string& diskFileName) {
    if (text::toUpper(text::right(diskFileName, 4)) == ".TXT") return diskFileName;
    return diskFileName + ".txt";
}

DisketteResult writeDisketteFile(store::Database& db, const DisketteJob& job) {
    DisketteResult result;
    try {
        // A file of that name in another case is the same file and is replaced, not doubled.
        result = writeProgramFile(db, job, platform::entryIgnoringCase(job.programFolder, job.fileName));
    } catch (const Refusal& refusal) {
        return {Kind::Refused, 0, {}, {}, {}, refusal.message, {}, {}};
    } catch (const std::exception& e) {
        return {Kind::Failed, 0, {}, {}, {}, e.what(), {}, {}};
    }

    const fs::path backup = job.programFolder / "BACKUP";
    try {
        platform::makeOwnerOnlyFolder(backup);
        copyInto(result.file, backup, job.fileName, result);
    } catch (const std::exception& e) {
        result.copyFailures.emplace_back(e.what());
    }
    if (job.workFolder) copyInto(result.file, *job.workFolder, job.fileName, result);
    return result;
}

}  // namespace tav::diskette
