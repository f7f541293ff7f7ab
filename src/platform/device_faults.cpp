/*
 * Holds at most one armed FailingDevice in a process-wide slot. deviceFault reads the slot without
 * locking when it is empty, and otherwise asks the armed device under the mutex. The device
 * records and counts each step and hands out its error once, on the nth matching step.
 * Constructors arm the slot and the destructor clears it under that same mutex.
 */
#include "platform/device_faults.h"

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace tav::platform {

namespace {

std::mutex guard;
std::atomic<FailingDevice*> armed{nullptr};

}  // namespace

int deviceFault(DeviceStep step) noexcept {
    // The common case, nothing armed, takes no lock.
    if (armed.load(std::memory_order_acquire) == nullptr) return 0;
    std::lock_guard<std::mutex> lock(guard);
    // Reloaded under the lock because the destructor clears the slot under it, so a device seen
    // here lives until next returns.
    FailingDevice* device = armed.load(std::memory_order_relaxed);
    return device ? device->next(step) : 0;
}

FailingDevice::FailingDevice(DeviceStep step, int nth, int error) : step_(step), nth_(nth), error_(error) {
    std::lock_guard<std::mutex> lock(guard);
    FailingDevice* none = nullptr;
    if (!armed.compare_exchange_strong(none, this))
        throw std::logic_error("a failing device is already armed");
}

FailingDevice::FailingDevice(DeviceStep step, int nth, std::function<void()> instead)
    : FailingDevice(step, nth, 0) {
    instead_ = std::move(instead);
}

FailingDevice::FailingDevice() : FailingDevice(DeviceStep::Write, 0, 0) {}

FailingDevice::~FailingDevice() {
    std::lock_guard<std::mutex> lock(guard);
    armed.store(nullptr, std::memory_order_release);
}

int FailingDevice::next(DeviceStep step) {
    steps_.push_back(step);
    const int count = ++counts_[static_cast<std::size_t>(step)];
    // With nth 0, as the recording-only constructor sets it, nothing ever strikes.
    if (nth_ <= 0 || step != step_ || struck_ || count != nth_) return 0;
    struck_ = true;
    if (instead_) instead_();
    return error_;
}

int FailingDevice::calls(DeviceStep step) const {
    std::lock_guard<std::mutex> lock(guard);
    return counts_[static_cast<std::size_t>(step)];
}

bool FailingDevice::struck() const {
    std::lock_guard<std::mutex> lock(guard);
    return struck_;
}

std::vector<DeviceStep> FailingDevice::steps() const {
    std::lock_guard<std::mutex> lock(guard);
    return steps_;
}

}  // namespace tav::platform
