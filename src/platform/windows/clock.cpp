/*
 * Reads the current local time from the system and copies its fields, down to the second, into a
 * DateTime.
 */
#include "platform/clock.h"

#include "platform/windows/win32.h"

namespace tav::platform {

DateTime SystemClock::now() const {
    SYSTEMTIME t{};
    ::GetLocalTime(&t);
    return DateTime{t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

}  // namespace tav::platform
