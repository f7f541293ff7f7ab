#include "update/loan_changes.h"

#include <array>

#include "store/loan_columns.h"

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

}  // namespace

store::LoanWalk allLoans(store::Database& db) { return store::LoanWalk::allRows(db); }

store::LoanWalk memberLoans(store::Database& db, const std::string& korno) {
    return store::LoanWalk::memberRows(db, korno);
}

bool loanExists(store::Database& db, const std::string& korno, const std::string& loantype) {
    return anyRow(db, "SELECT 1 FROM tavtrndat WHERE korno = ? AND loantype = ? COLLATE NOCASE", {korno, loantype});
}

bool loanRowExists(store::Database& db, const LoanKey& key) {
    return anyRow(db, std::string("SELECT 1 FROM tavtrndat") + kKeyWhere, keyValues(key));
}

ChangeResult addLoan(store::Database& db, const NewLoan& loan) {
    try {
        store::Transaction tx(db);
        if (loanExists(db, loan.korno, loan.loantype)) return done(ChangeResult::Kind::Duplicate);
        const auto added = changedRows(db, store::insertLoanRow(kAdded), addedValues(loan));
        tx.commit();
        return done(ChangeResult::Kind::Done, added.front());
    } catch (const store::DbError& e) {
        return failed(e);
    }
}

ChangeResult updateLoan(store::Database& db, const LoanKey& key, const Payment& payment) {
    try {
        store::Transaction tx(db);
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

ChangeResult deleteLoan(store::Database& db, const LoanKey& key) {
    try {
        store::Transaction tx(db);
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
