#pragma once

#include <cstdint>
#include <string>

#include "store/database.h"
#include "store/history.h"
#include "store/loan_walk.h"
#include "text/money.h"

// The statements behind the File Update screen as plain functions. Every
// value is bound, KOR numbers as text, and every change runs in one transaction: it lands whole
// or the table stays as it was.
namespace tav::update {

// A loan row as the update and the delete find it.
struct LoanKey {
    std::string korno;  // ten digits, as stored
    std::string loantype;
    std::string dategranted;  // as stored
};

// A row to insert, in the forms it is stored in.
struct NewLoan {
    std::string korno;
    std::string givenname;
    std::string midinit;
    std::string surname;
    std::string loantype;
    std::string dategranted;  // MM/DD/YY
    text::Money loanamount;
    text::Money penaltyamount;
    text::Money amountpaid;
    std::string remarks;
    std::string dateremark;  // MM/DD/YY, or empty
};

// What is written to a found row.
struct Payment {
    text::Money penaltyamount;
    text::Money amountpaid;
    std::string remarks;
    std::string dateremark;
};

struct ChangeResult {
    enum class Kind {
        Done,
        Duplicate,  // add: the member already holds a row of that loan type
        NotFound,   // update, delete: no row has that key
        Failed,     // the database failed; nothing changed
    };
    Kind kind = Kind::Failed;
    std::string message;     // Failed: the database's description
    int code = 0;            // Failed: the database's error number
    std::int64_t rowid = 0;  // Done: the row added, changed or deleted, for the screen to stand on
};

// All rows in KOR-number order, and one member's rows, walked by key from the first; `loans`,
// when given, receives the member's number of rows, read with the first.
store::LoanWalk allLoans(store::Database& db);
store::LoanWalk memberLoans(store::Database& db, const std::string& korno, std::size_t* loans = nullptr);

// A row with this KOR number and loan type (the duplicate check before an insert). Here and in
// every key below the loan type and the date are matched whatever their case.
bool loanExists(store::Database& db, const std::string& korno, const std::string& loantype);
// A row with this key.
bool loanRowExists(store::Database& db, const LoanKey& key);

// Each change is recorded in the history, as made by `who`, in the change's own transaction:
// the fields an added row holds, the fields an update changed (old and new), the fields a
// deleted row held.
ChangeResult addLoan(store::Database& db, const NewLoan& loan, const store::Actor& who = {});
ChangeResult updateLoan(store::Database& db, const LoanKey& key, const Payment& payment,
                        const store::Actor& who = {});
ChangeResult deleteLoan(store::Database& db, const LoanKey& key, const store::Actor& who = {});

}  // namespace tav::update
