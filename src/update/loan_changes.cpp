#include "update/loan_changes.h"

#include <array>

#include "store/loan_columns.h"
#include "text/mask.h"
#include "text/strings.h"

namespace tav::update {

namespace {

using Col = store::LoanColumn;

// An added row fills every column.
constexpr std::array kAdded = {Col::korno,      Col::surname,     Col::givenname,  Col::midinit,
                               Col::loantype,   Col::dategranted, Col::loanamount, Col::penaltyamount,
                               Col::amountpaid, Col::remarks,     Col::dateremark};

// A clerk means the same loan by "s" and "S": the agency's file may carry either and the
// import keeps it as it came, so the key's texts are compared without their case (the stored
// values, which the diskette file writes back, are never changed for it).
constexpr const char* kKeyWhere =
    " WHERE korno = ? AND loantype = ? COLLATE NOCASE AND dategranted = ? COLLATE NOCASE";

std::vector<store::Value> keyValues(const LoanKey& key) { return {key.korno, key.loantype, key.dategranted}; }

store::Value amount(text::Money money) { return money.toDouble(); }

// The values of a new row, each in the place of its column in kAdded.
std::vector<store::Value> addedValues(const NewLoan& loan) {
    std::vector<store::Value> values(kAdded.size());
    const auto set = [&values](Col c, store::Value v) {
        values[store::placeOf(kAdded, c) - 1] = std::move(v);
    };
    set(Col::korno, loan.korno);
    set(Col::surname, loan.surname);
    set(Col::givenname, loan.givenname);
    set(Col::midinit, loan.midinit);
    set(Col::loantype, loan.loantype);
    set(Col::dategranted, loan.dategranted);
    set(Col::loanamount, amount(loan.loanamount));
    set(Col::penaltyamount, amount(loan.penaltyamount));
    set(Col::amountpaid, amount(loan.amountpaid));
    set(Col::remarks, loan.remarks);
    set(Col::dateremark, loan.dateremark);
    return values;
}

bool anyRow(store::Database& db, const std::string& sql, std::vector<store::Value> params) {
    store::Statement query = db.prepare(sql);
    query.bindAll(params);
    return query.step();
}

ChangeResult done(ChangeResult::Kind kind, std::int64_t rowid = 0) {
    ChangeResult result;
    result.kind = kind;
    result.rowid = rowid;
    return result;
}

// Runs a change that returns the rowid of each row it touched; the first is the screen's.
std::vector<std::int64_t> changedRows(store::Database& db, const std::string& sql,
                                      const std::vector<store::Value>& params) {
    store::Statement change = db.prepare(sql + " RETURNING rowid");
    change.bindAll(params);
    std::vector<std::int64_t> rowids;
    while (change.step()) rowids.push_back(change.integer(0));
    return rowids;
}

ChangeResult failed(const store::DbError& e) { return {ChangeResult::Kind::Failed, e.what(), e.code()}; }

std::string moneyText(text::Money m) { return text::formatMoney(m, "0.00"); }

std::string memberName(const std::string& surname, const std::string& givenname, const std::string& midinit) {
    std::string name = text::trim(surname);
    const std::string given = text::trim(text::trim(givenname) + " " + text::trim(midinit));
    if (!given.empty()) name += (name.empty() ? "" : ", ") + given;
    return name;
}

// The history's fields of a whole row, in the table's order; each value as it is recorded.
constexpr std::array kRecorded = {Col::surname,       Col::givenname,  Col::midinit, Col::loanamount,
                                  Col::penaltyamount, Col::amountpaid, Col::remarks, Col::dateremark};

bool isAmount(Col c) { return c == Col::loanamount || c == Col::penaltyamount || c == Col::amountpaid; }

struct RowSeen {
    std::int64_t rowid = 0;
    store::LoanRef loan;
    std::vector<std::string> values;  // kRecorded's, as recorded
};

// The rows with this key as they stand, before a change to them.
std::vector<RowSeen> rowsWithKey(store::Database& db, const LoanKey& key) {
    std::string sql = "SELECT rowid, korno, loantype, dategranted";
    for (Col c : kRecorded) sql += std::string(", ") + store::columnName(c);
    store::Statement query = db.prepare(sql + " FROM tavtrndat" + kKeyWhere + " ORDER BY rowid");
    query.bindAll(keyValues(key));
    std::vector<RowSeen> rows;
    while (query.step()) {
        RowSeen row;
        row.rowid = query.integer(0);
        row.loan = {query.text(1), query.text(2), query.text(3), {}};
        for (std::size_t i = 0; i < kRecorded.size(); ++i) {
            const int column = static_cast<int>(i) + 4;
            row.values.push_back(isAmount(kRecorded[i]) && !query.isNull(column)
                                     ? moneyText(text::Money::fromDouble(query.real(column)))
                                     : query.text(column));
        }
        row.loan.name = memberName(row.values[0], row.values[1], row.values[2]);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string recordedValue(const NewLoan& loan, Col c) {
    switch (c) {
        case Col::surname:
            return loan.surname;
        case Col::givenname:
            return loan.givenname;
        case Col::midinit:
            return loan.midinit;
        case Col::loanamount:
            return moneyText(loan.loanamount);
        case Col::penaltyamount:
            return moneyText(loan.penaltyamount);
        case Col::amountpaid:
            return moneyText(loan.amountpaid);
        case Col::remarks:
            return loan.remarks;
        case Col::dateremark:
            return loan.dateremark;
        default:
            return {};
    }
}

}  // namespace

store::LoanWalk allLoans(store::Database& db) { return store::LoanWalk::allRows(db); }

store::LoanWalk memberLoans(store::Database& db, const std::string& korno, std::size_t* loans) {
    return store::LoanWalk::memberRows(db, korno, loans);
}

bool loanExists(store::Database& db, const std::string& korno, const std::string& loantype) {
    return anyRow(db, "SELECT 1 FROM tavtrndat WHERE korno = ? AND loantype = ? COLLATE NOCASE", {korno, loantype});
}

bool loanRowExists(store::Database& db, const LoanKey& key) {
    return anyRow(db, std::string("SELECT 1 FROM tavtrndat") + kKeyWhere, keyValues(key));
}

ChangeResult addLoan(store::Database& db, const NewLoan& loan, const store::Actor& who) {
    try {
        store::Transaction tx(db);
        if (loanExists(db, loan.korno, loan.loantype)) return done(ChangeResult::Kind::Duplicate);
        std::vector<store::FieldChange> fields;
        for (Col c : kRecorded) {
            std::string value = recordedValue(loan, c);
            if (!value.empty()) fields.push_back({store::columnName(c), {}, std::move(value)});
        }
        store::recordChange(db, who, store::ChangeKind::Added,
                            {loan.korno, loan.loantype, loan.dategranted,
                             memberName(loan.surname, loan.givenname, loan.midinit)},
                            fields);
        const auto added = changedRows(db, store::insertLoanRow(kAdded), addedValues(loan));
        tx.commit();
        return done(ChangeResult::Kind::Done, added.front());
    } catch (const store::DbError& e) {
        return failed(e);
    }
}

ChangeResult updateLoan(store::Database& db, const LoanKey& key, const Payment& payment,
                        const store::Actor& who) {
    try {
        store::Transaction tx(db);
        const std::vector<std::pair<Col, std::string>> written = {
            {Col::penaltyamount, moneyText(payment.penaltyamount)},
            {Col::amountpaid, moneyText(payment.amountpaid)},
            {Col::remarks, payment.remarks},
            {Col::dateremark, payment.dateremark}};
        // Recorded before the change, from the rows as they stand: the change cannot be recorded
        // with values it has already overwritten.
        for (const RowSeen& row : rowsWithKey(db, key)) {
            std::vector<store::FieldChange> fields;
            for (const auto& [column, after] : written) {
                const std::string& before = row.values[store::placeOf(kRecorded, column) - 1];
                // The billing file's blank remark, an empty one and none are all "no remark" on
                // the screen and on the diskette: only a value that differs is a change.
                if (text::trim(before) != text::trim(after))
                    fields.push_back({store::columnName(column), before, after});
            }
            if (!fields.empty()) store::recordChange(db, who, store::ChangeKind::Updated, row.loan, fields);
        }
        std::vector<store::Value> params = {amount(payment.penaltyamount), amount(payment.amountpaid),
                                            payment.remarks, payment.dateremark};
        for (store::Value& v : keyValues(key)) params.push_back(std::move(v));
        const auto changed = changedRows(
            db,
            std::string(
                "UPDATE tavtrndat SET penaltyamount = ?, amountpaid = ?, remarks = ?, dateremark = ?") +
                kKeyWhere,
            params);
        if (changed.empty()) return done(ChangeResult::Kind::NotFound);
        tx.commit();
        return done(ChangeResult::Kind::Done, changed.front());
    } catch (const store::DbError& e) {
        return failed(e);
    }
}

ChangeResult deleteLoan(store::Database& db, const LoanKey& key, const store::Actor& who) {
    try {
        store::Transaction tx(db);
        for (const RowSeen& row : rowsWithKey(db, key)) {
            std::vector<store::FieldChange> fields;
            for (std::size_t i = 0; i < kRecorded.size(); ++i)
                // As for an update: the billing file's blank remark is no remark.
                if (!text::trim(row.values[i]).empty())
                    fields.push_back({store::columnName(kRecorded[i]), row.values[i], {}});
            store::recordChange(db, who, store::ChangeKind::Deleted, row.loan, fields);
        }
        const auto changed =
            changedRows(db, std::string("DELETE FROM tavtrndat") + kKeyWhere, keyValues(key));
        if (changed.empty()) return done(ChangeResult::Kind::NotFound);
        tx.commit();
        return done(ChangeResult::Kind::Done, changed.front());
    } catch (const store::DbError& e) {
        return failed(e);
    }
}

}  // namespace tav::update
