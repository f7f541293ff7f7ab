/*
 * Defines out of line the virtual destructor that every Clock subclass inherits.
 */
#include "platform/clock.h"

namespace tav::platform {

Clock::~Clock() = default;

}  // namespace tav::platform
