#pragma once

#include <chrono>
#include <functional>

namespace tav::platform {

// Told once when this copy has waited half a second for another copy of the program: for the
// program folder's lock while the other replaces the loan database, or for the database while the
// other writes to it. The command line says so on standard error and the window also shows the
// busy pointer; a shorter wait says nothing.
using WaitNotice = std::function<void()>;

inline constexpr std::chrono::milliseconds kWaitNoticeAfter{500};

// Writes the one line that says this copy waits for another to standard error.
void sayWaitingOnStandardError();

// The notice for the waits deep in the work (the database's wait for its lock), which no caller
// could pass one to: the process's standard error and pointer are the process's own, so main sets
// it once for the run. Empty until then: the wait says nothing.
void setOtherCopyNotice(WaitNotice notice);
void noticeOtherCopy();

}  // namespace tav::platform
