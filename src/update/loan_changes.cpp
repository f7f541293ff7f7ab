#include "update/loan_changes.h"

namespace tav::update {

namespace {

constexpr const char* kKeyWhere = " WHERE korno = ? AND loantype = ? AND dategranted = ?";

std::vector<store::Value> keyValues(const LoanKey& key) { return {key.korno, key.loantype, key.dategranted}; }

store::Value amount(text::Money money) { return money.toDouble(); }

bool anyRow(store::Database& db, const std::string& sql, std::vector<store::Value> params) {
    store::Statement query = db.prepare(sql);
    query.bindAll(params);
    return query.step();
}

ChangeResult done(ChangeResult::Kind kind) {
    ChangeResult result;
    result.kind = kind;
    return result;
}

ChangeResult failed(const store::DbError& e) { return {ChangeResult::Kind::Failed, e.what(), e.code()}; }

}  // namespace

store::Recordset allLoans(store::Database& db) {
    return store::Recordset::open(db, "SELECT * FROM tavtrndat ORDER BY korno");
}

store::Recordset memberLoans(store::Database& db, const std::string& korno) {
    return store::Recordset::open(db, "SELECT * FROM tavtrndat WHERE korno = ?", {korno});
}

bool loanExists(store::Database& db, const std::string& korno, const std::string& loantype) {
    return anyRow(db, "SELECT 1 FROM tavtrndat WHERE korno = ? AND loantype = ?", {korno, loantype});
}

bool loanRowExists(store::Database& db, const LoanKey& key) {
    return anyRow(db, std::string("SELECT 1 FROM tavtrndat") + kKeyWhere, keyValues(key));
}

ChangeResult addLoan(store::Database& db, const NewLoan& loan) {
    try {
        store::Transaction tx(db);
        if (loanExists(db, loan.korno, loan.loantype)) return done(ChangeResult::Kind::Duplicate);
        db.execute(
            "INSERT INTO tavtrndat (korno, givenname, midinit, surname, loantype, dategranted, loanamount, "
            "penaltyamount, amountpaid, remarks, dateremark) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {loan.korno, loan.givenname, loan.midinit, loan.surname, loan.loantype, loan.dategranted,
             amount(loan.loanamount), amount(loan.penaltyamount), amount(loan.amountpaid), loan.remarks,
             loan.dateremark});
        tx.commit();
        return done(ChangeResult::Kind::Done);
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
        const auto changed = db.execute(
            std::string(
                "UPDATE tavtrndat SET penaltyamount = ?, amountpaid = ?, remarks = ?, dateremark = ?") +
                kKeyWhere,
            params);
        if (changed == 0) return done(ChangeResult::Kind::NotFound);
        tx.commit();
        return done(ChangeResult::Kind::Done);
    } catch (const store::DbError& e) {
        return failed(e);
    }
}

ChangeResult deleteLoan(store::Database& db, const LoanKey& key) {
    try {
        store::Transaction tx(db);
        const auto changed = db.execute(std::string("DELETE FROM tavtrndat") + kKeyWhere, keyValues(key));
        if (changed == 0) return done(ChangeResult::Kind::NotFound);
        tx.commit();
        return done(ChangeResult::Kind::Done);
    } catch (const store::DbError& e) {
        return failed(e);
    }
}

}  // namespace tav::update
