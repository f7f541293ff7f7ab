#pragma once

#include "shell/context.h"

namespace tav::diskette {

// Fills the control totals of the Session from the loan table (store::loanTotals) and says so
// when the table has no records.
void showTotals(shell::Context& context);

// Generates the diskette file once the receipt agrees (balInd): the control totals, the input
// screen's reconciliation (the screen then closes), the file with its program-folder, BACKUP and
// work-folder copies, and the copy onto the diskette. Shows every outcome; nothing is written
// when balInd is false.
void generateDisketteFile(shell::Context& context);

}  // namespace tav::diskette
