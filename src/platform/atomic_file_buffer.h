#pragma once

#include <cstddef>

namespace tav::platform {

// How much the atomic writer gathers before it writes; a larger piece goes straight through.
inline constexpr std::size_t kBufferSize = 1 << 16;

}  // namespace tav::platform
