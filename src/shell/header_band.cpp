/*
 * Places the six labels of the top band on a given form, and supplies helpers that position a
 * screen title and format the clock's date and time. Each helper reads the clock on its own, so a
 * date and a time come from separate readings.
 */
#include "shell/header_band.h"

#include "platform/clock.h"
#include "shell/captions.h"
#include "text/dates.h"

namespace tav::shell {

HeaderBand::HeaderBand(forms::Form& form)
    : companyLabel(form, "companyLabel", "MERIDAL"),
      employerNameLabel(form, "employerNameLabel"),
      employerAddressLabel(form, "employerAddressLabel"),
      systemTitleLabel(form, "systemTitleLabel", captions::kSystemTitle),
      dateLabel(form, "dateLabel"),
      timeLabel(form, "timeLabel") {
    // The company and name labels share a centred 5800-wide column from 2770. The address spans
    // 8940 from 1200, and the date and time stack at the right from 9400.
    companyLabel.move(2770, 120, 5800, 255);
    companyLabel.alignment = forms::Align::Center;
    employerNameLabel.move(2770, 375, 5800, 480);
    employerNameLabel.alignment = forms::Align::Center;
    employerNameLabel.fontSize = 18;
    employerNameLabel.bold = true;
    employerAddressLabel.move(1200, 900, 8940, 255);
    employerAddressLabel.alignment = forms::Align::Center;
    systemTitleLabel.move(240, 1260, 1800, 255);
    dateLabel.move(9400, 1260, 1700, 255);
    timeLabel.move(9400, 1500, 1700, 255);
}

void placeScreenTitle(forms::Label& title) {
    // The title sits at 2100, below the band's lowest labels at 1260 and 1500.
    title.move(2200, 2100, 6940, 375);
    title.alignment = forms::Align::Center;
    title.fontSize = 12;
    title.bold = true;
}

std::string headerDate(const platform::Clock& clock) {
    platform::DateTime now = clock.now();
    return text::longDate({now.year, now.month, now.day});
}

std::string headerTimeHHMM(const platform::Clock& clock) {
    platform::DateTime now = clock.now();
    return text::timeHHMM({now.hour, now.minute});
}

std::string headerTimeUnpadded(const platform::Clock& clock) {
    platform::DateTime now = clock.now();
    // Hours and minutes are taken from one reading, so they always belong together.
    return text::timeUnpadded({now.hour, now.minute});
}

}  // namespace tav::shell
