#pragma once

namespace tav::platform {

struct DateTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;

    friend bool operator==(const DateTime&, const DateTime&) = default;
};

// Today's date is injected so date rules can be tested on fixed days.
class Clock {
  public:
    virtual ~Clock();
    virtual DateTime now() const = 0;
};

// Local time of this machine.
class SystemClock : public Clock {
  public:
    DateTime now() const override;
};

}  // namespace tav::platform
