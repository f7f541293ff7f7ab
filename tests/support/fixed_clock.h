#pragma once

#include "platform/clock.h"

namespace tav::testing {

// A clock that stands still where the test puts it.
class FixedClock : public platform::Clock {
  public:
    FixedClock() = default;
    explicit FixedClock(const platform::DateTime& at) : at_(at) {}

    void set(const platform::DateTime& at) { at_ = at; }
    platform::DateTime now() const override { return at_; }

  private:
    platform::DateTime at_{};
};

}  // namespace tav::testing
