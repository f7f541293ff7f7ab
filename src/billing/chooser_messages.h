#pragma once

// What the chooser says about the diskette drive; the copy onto the diskette, which falls back on the
// chooser, and the command line say it in the same words.
namespace tav::billing::messages {

inline constexpr const char* kNotReady = "Drive not ready.";
inline constexpr const char* kInsertDiskette = "Drive not ready.  Please insert diskette to drive.";

}  // namespace tav::billing::messages
