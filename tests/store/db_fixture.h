#pragma once

#include "support/temp_folder.h"
#include "store/schema.h"

namespace tav::testing {

// A fresh loan database in a temporary program folder.
class LoanDbTest : public TempFolderTest {
  protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        db = store::openLoanDatabase(dir());
    }
    void TearDown() override {
        db.close();
        TempFolderTest::TearDown();
    }

    store::Database db;
};

}  // namespace tav::testing
