#pragma once

#include <filesystem>
#include <string>

#include "app/file_maintenance_menu.h"
#include "app/main_menu.h"
#include "employer/employer_screen.h"
#include "forms/keys.h"
#include "support/app_fixture.h"

namespace tav::testing {

// The employer screen of one run, opened as the login opens it (registration mode), with
// helpers for the screens its exits lead to.
class EmployerFixture : public AppFixture {
  protected:
    std::filesystem::path empdet() const { return programDir() / "empdet.txt"; }

    employer::EmployerScreen& openRegistration() {
        auto& form = screens.get<employer::EmployerScreen>();
        form.show();
        return form;
    }

    // Replaces the whole text of the focused field, as Shift+End and typing do.
    static void retype(forms::Form& form, const std::string& text) {
        form.pressKey(forms::key::Home);
        form.pressKey(forms::key::End, forms::shift::Shift);
        if (text.empty()) form.pressKey(forms::key::Back);
        form.typeText(text);
    }

    // The main menu that OK opens modally: records its header ("name|address"), then leaves it.
    void expectMainMenu(std::string* header = nullptr) {
        ui.onModal<app::MainMenu>("MainMenu", [header](app::MainMenu& menu) {
            if (header != nullptr)
                *header =
                    menu.header.employerNameLabel.caption + "|" + menu.header.employerAddressLabel.caption;
            menu.hide();
        });
    }

    // The File Maintenance menu that Cancel opens modally: records its header
    // ("name|address|date|time"), then leaves it.
    void expectFileMaint(std::string* header) {
        ui.onModal<app::FileMaintenanceMenu>("FileMaintenanceMenu", [header](app::FileMaintenanceMenu& menu) {
            const shell::HeaderBand& h = menu.header;
            *header = h.employerNameLabel.caption + "|" + h.employerAddressLabel.caption + "|" +
                      h.dateLabel.caption + "|" + h.timeLabel.caption;
            menu.hide();
        });
    }
};

}  // namespace tav::testing
