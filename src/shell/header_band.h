#pragma once

#include <string>

#include "forms/controls.h"
#include "forms/form.h"

namespace tav::platform {
class Clock;
}

namespace tav::shell {

// The band across the top of both menus (and of the File Update screen): the system's title,
// the employer's name and address, the date and the time.
struct HeaderBand {
    explicit HeaderBand(forms::Form& form);

    forms::Label companyLabel;
    forms::Label employerNameLabel;
    forms::Label employerAddressLabel;
    forms::Label systemTitleLabel;
    forms::Label dateLabel;
    forms::Label timeLabel;
};

// The screen title under the band ("Main Menu", "FILE MAINTENANCE"): bold, centred.
void placeScreenTitle(forms::Label& title);

// "December 7, 2026".
std::string headerDate(const platform::Clock& clock);
// "09:05", as the main menu's load shows it.
std::string headerTimeHHMM(const platform::Clock& clock);
// "9:5", as every activation and the employer screen's closing show it.
std::string headerTimeUnpadded(const platform::Clock& clock);

}  // namespace tav::shell
