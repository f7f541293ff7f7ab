#include "diskette/reconcile.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tav::diskette
