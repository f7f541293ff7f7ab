#pragma once

#include <array>
#include <cerrno>
#include <functional>
#include <vector>

// A disk that fails on cue, for the tests of every writer: the only way to show that a write, a
// sync, a rename or a folder sync that the disk refuses loses nothing, and that the steps come in
// the order that makes a crash harmless.
//
// Every implementation of the platform's file operations (atomic writer, kept copies, folders),
// on every system, asks deviceFault() just before each of these steps it makes, and when it gets
// an error number fails that step with it exactly as if the system had (throwing
// std::system_error with std::generic_category(), as for any other failure of the step), without
// making the call.
namespace tav::platform {

enum class DeviceStep {
    Write,       // one write of bytes to a file
    Sync,        // flushing a file's data to the disk
    Rename,      // a file taking its final name (a rename, or a link made as the new name)
    FolderSync,  // flushing a folder's entries to the disk
};

// The error number this `step` must fail with, or 0 to go ahead. Cheap and always 0 unless a
// FailingDevice is armed. Thread-safe.
int deviceFault(DeviceStep step) noexcept;

// While it lives, the `nth` `step` asked for from its making on (1 for the first) fails with
// `error`; every other step goes through. One armed at a time (a second one throws
// std::logic_error). It also records every step asked for, in order.
class FailingDevice {
  public:
    FailingDevice(DeviceStep step, int nth, int error = EIO);
    // The `nth` `step` runs `instead` first (a test's power cut: killing the process), and goes
    // ahead if it returns.
    FailingDevice(DeviceStep step, int nth, std::function<void()> instead);
    // Fails nothing: only records the steps.
    FailingDevice();
    ~FailingDevice();
    FailingDevice(const FailingDevice&) = delete;
    FailingDevice& operator=(const FailingDevice&) = delete;

    // How many times `step` was asked for, the failed one included.
    int calls(DeviceStep step) const;
    // Whether the fault has been given out.
    bool struck() const;
    // Every step asked for, in order.
    std::vector<DeviceStep> steps() const;

  private:
    friend int deviceFault(DeviceStep step) noexcept;
    int next(DeviceStep step);
    void arm();

    DeviceStep step_ = DeviceStep::Write;
    int nth_ = 0;
    int error_ = 0;
    bool struck_ = false;
    std::function<void()> instead_;
    std::array<int, 4> counts_{};
    std::vector<DeviceStep> steps_;
};

}  // namespace tav::platform
