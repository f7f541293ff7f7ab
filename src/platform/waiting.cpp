/*
 * Keeps one process-wide wait notice in a function-local static, which setOtherCopyNotice replaces
 * and noticeOtherCopy calls only when one has been set.
 */
#include "platform/waiting.h"

#include <cstdio>
#include <utility>

#include "platform/folder_messages.h"

namespace tav::platform {

namespace {

WaitNotice& processNotice() {
    // Built on first use, so it is ready whichever function reaches it first.
    static WaitNotice notice;
    return notice;
}

}  // namespace

void sayWaitingOnStandardError() {
    std::fprintf(stderr, "%s\n", messages::kWaitingForOtherCopy);
    std::fflush(stderr);
}

void setOtherCopyNotice(WaitNotice notice) { processNotice() = std::move(notice); }

void noticeOtherCopy() {
    // An empty std::function tests false, so before main sets a notice this does nothing.
    if (const WaitNotice& notice = processNotice()) notice();
}

}  // namespace tav::platform
