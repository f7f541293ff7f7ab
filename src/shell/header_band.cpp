#include "shell/header_band.h"

#include "platform/clock.h"
#include "text/dates.h"

namespace tav::shell {

HeaderBand::HeaderBand(forms::Form& form)
    : Label3(form, "Label3", "MERIDAL"),
      lblMainHeader(form, "lblMainHeader"),
      Label4(form, "Label4"),
      lblMainSys(form, "lblMainSys", "KOR-TAV 2004"),
      lblMainSysDate(form, "lblMainSysDate"),
      lblMainTime(form, "lblMainTime") {
    Label3.move(2770, 120, 5800, 255);
    Label3.alignment = forms::Align::Center;
    lblMainHeader.move(2770, 375, 5800, 480);
    lblMainHeader.alignment = forms::Align::Center;
    lblMainHeader.fontSize = 18;
    lblMainHeader.bold = true;
    Label4.move(1200, 900, 8940, 255);
    Label4.alignment = forms::Align::Center;
    lblMainSys.move(240, 1260, 1800, 255);
    lblMainSysDate.move(9400, 1260, 1700, 255);
    lblMainTime.move(9400, 1500, 1700, 255);
}

void placeScreenTitle(forms::Label& title) {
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
    return text::timeUnpadded({now.hour, now.minute});
}

}  // namespace tav::shell
