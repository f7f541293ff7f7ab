#include "diskette/reconcile.h"

#include <gtest/gtest.h>

#include "diskette/generation_messages.h"

namespace tav::diskette {
namespace {

using Error = Reconciliation::Error;

// A collection fee is added to the receipt's amount, a misclassified payment (or no choice)
// taken from it; amounts are read as the fields show them, separators included.
TEST(Reconcile, FeeAddsAndMisclassifiedPaymentSubtracts) {
    struct Case {
        const char* sbr;
        const char* recon;
        bool fee;
        Error error;
        std::int64_t netCents;
    };
    const Case cases[] = {
        {"1000.00", "25.50", true, Error::None, 102550},
        {"1000.00", "25.50", false, Error::None, 97450},
        {"1,234.56", "0", true, Error::None, 123456},
        {"1,234.56", "0.00", false, Error::None, 123456},
        {"3,134.70", "1,000.01", false, Error::None, 213469},
        {"3,134.70", "1,000.01", true, Error::None, 413471},
        {"10.00", "10.01", false, Error::None, -1},
        {"0.10", "0.20", true, Error::None, 30},
        {"abc", "25", true, Error::SBRAmount, 0},
        {"", "25", false, Error::SBRAmount, 0},
        {"1000", "x", true, Error::ReconAmount, 0},
        {"1000", "", false, Error::ReconAmount, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sbr) + (c.fee ? " + " : " - ") + c.recon);
        const Reconciliation r = reconcile(c.sbr, c.recon, c.fee);
        EXPECT_EQ(r.error, c.error);
        if (c.error == Error::None) {
            EXPECT_EQ(r.net.cents(), c.netCents);
        }
    }
}

// Both the amount and the number of employees must agree: an amount right to the cent with one
// employee too many or too few is no agreement.
TEST(Reconcile, ReceiptAgreesOnlyWhenAmountAndEmployeesBothDo) {
    struct Case {
        const char* amount;
        const char* employees;
        bool agrees;
    };
    const GrandTotal total{text::Money::fromCents(100050), 1002};
    for (const Case& c :
         {Case{"1,000.50", "1,002", true}, Case{"1000.5", "1002", true}, Case{"1,000.50", "1,003", false},
          Case{"1,000.50", "1,001", false}, Case{"1,000.50", "0", false}, Case{"1,000.50", "", false},
          Case{"1,000.50", "x", false}, Case{"1,000.49", "1,002", false}, Case{"", "1,002", false},
          // A count is a whole number: 1,001.6 employees are not 1,002.
          Case{"1,000.50", "1,002.0", true}, Case{"1,000.50", "1,001.6", false},
          Case{"1,000.50", "1,002.4", false}}) {
        EXPECT_EQ(receiptAgrees(c.amount, c.employees, total), c.agrees) << c.amount << " / " << c.employees;
    }
}

// A receipt that disagrees says by how much, which side is larger, and both counts when they
// differ; the figures are exact hundredths however many rows were summed.
TEST(Reconcile, DisagreementNamesTheFiguresAndWhichIsLarger) {
    struct Case {
        const char* amount;
        const char* employees;
        std::int64_t rowsCents;
        std::int64_t rows;
        const char* said;
    };
    const Case cases[] = {
        {"1000.49", "2", 100050, 2,
         "The rows total 1,000.50; the amount entered is 1,000.49, 0.01 less than the rows."},
        {"1,000.51", "2", 100050, 2,
         "The rows total 1,000.50; the amount entered is 1,000.51, 0.01 more than the rows."},
        {"1999999.98", "20", 199999980, 20,
         "The rows total 1,999,999.80; the amount entered is 1,999,999.98, 0.18 more than the rows."},
        {"0", "0", -1500, 0, "The rows total -15.00; the amount entered is 0.00, 15.00 more than the rows."},
        {" abc ", "2", 100050, 2, "The rows total 1,000.50; the amount entered is \"abc\", which is not a number."},
        {"1000.50", "3", 100050, 2,
         "The rows total 1,000.50; the amount entered is 1,000.50, the same.\r"
         "The table holds 2 rows; the number of employees entered is 3."},
        {"900", "1,234", 100050, 12345,
         "The rows total 1,000.50; the amount entered is 900.00, 100.50 less than the rows.\r"
         "The table holds 12,345 rows; the number of employees entered is 1,234."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.amount) + " for " + c.employees);
        EXPECT_EQ(receiptDifference(c.amount, c.employees, {text::Money::fromCents(c.rowsCents), c.rows}),
                  c.said);
    }
}

// The screen and the command line refuse by one check: the screen's number of employees is
// compared, the command line, which takes none, compares the amount alone.
TEST(Reconcile, RefusalIsTheNoticeFollowedByTheFigures) {
    const GrandTotal total{text::Money::fromCents(100050), 2};
    const std::string notice = messages::kNotEqual;
    EXPECT_EQ(receiptRefusal("1,000.50", "2", total), std::nullopt);
    EXPECT_EQ(receiptRefusal("1,000.50", std::nullopt, total), std::nullopt);
    EXPECT_EQ(receiptRefusal("1,000.50", "3", total),
              notice + "\rThe rows total 1,000.50; the amount entered is 1,000.50, the same.\r"
                       "The table holds 2 rows; the number of employees entered is 3.");
    EXPECT_EQ(receiptRefusal("1,000.49", std::nullopt, total),
              notice + "\rThe rows total 1,000.50; the amount entered is 1,000.49, 0.01 less than the rows.");
}

}  // namespace
}  // namespace tav::diskette
