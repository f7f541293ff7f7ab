#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

#include "store/schema.h"

namespace tav::bench {

// A loan table of N rows in a fresh database in `folder`: names, dates, amounts and remarks varied
// as a billing file brings them, KOR numbers in no particular order.
inline void fillLoanTable(const std::filesystem::path& folder, long rows) {
    static const char* surnames[] = {"DELA CRUZ", "SANTOS", "PEÑA", "O'NEIL", "REYES", "BAUTISTA", "GARCIA"};
    static const char* given[] = {"JUAN", "MARIA", "JOSÉ", "PATRICK", "ANA", "ROBERTO", "LUZ"};
    store::Database db = store::openLoanDatabase(folder);
    store::Transaction tx(db);
    store::Statement insert = db.prepare(
        "INSERT INTO tavtrndat (korno, surname, givenname, midinit, loantype, dategranted, loanamount, "
        "penaltyamount, amountpaid, remarks) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (long i = 0; i < rows; ++i) {
        char korno[24];
        std::snprintf(korno, sizeof korno, "%010ld", 100000000L + (i * 7919) % 900000000L);
        char date[16];
        std::snprintf(date, sizeof date, "%02ld/%02ld/%02ld", i % 12 + 1, i % 28 + 1, i % 100);
        insert.reset();
        insert.bindAll({korno, surnames[i % 7], given[(i / 7) % 7],
                        i % 9 == 0 ? std::string() : std::string(1, static_cast<char>('A' + i % 26)),
                        i % 3 == 0 ? "C" : "S", i % 10 == 0 ? "0" : date,
                        static_cast<double>(1000 + (i * 37) % 90000), ((i * 13) % 10000) / 100.0,
                        ((i * 101) % 500000) / 100.0,
                        i % 50 == 0   ? "H"
                        : i % 77 == 0 ? "T"
                                      : " "});
        while (insert.step()) {
        }
    }
    tx.commit();
}

}  // namespace tav::bench
