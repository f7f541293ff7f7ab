#include "employer/employer_screen.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "employer/employer_messages.h"
#include "forms/keys.h"
#include "platform/attributes.h"
#include "shell/header_band.h"
#include "shell/navigation.h"
#include "store/employer_file.h"
#include "store/kor.h"
#include "store/session.h"
#include "text/mask.h"
#include "text/strings.h"

namespace tav::employer {

namespace fs = std::filesystem;
using forms::Buttons;
using forms::Icon;
using forms::key::Escape;
using forms::key::Return;

namespace {

void upperCase(forms::TextBox& box) { box.setText(text::toUpper(box.text())); }

// Ten digits, or their printed form with dashes, whose last digit checks.
bool isValidEmployerNumber(const std::string& typed) {
    const auto number = store::KorNo::parse(typed);
    return number && number->hasValidCheckDigit();
}

}  // namespace

EmployerScreen::EmployerScreen(shell::Context& context)
    : Form(context.ui, "EmployerScreen"), context_(context) {
    caption = "Registration of Employer";
    width = 6600;
    height = 3720;
    borderStyle = forms::BorderStyle::FixedSingle;

    numberLabel.move(240, 360, 1800, 285);
    numberField.move(2160, 315, 1800, 345);
    nameLabel.move(240, 840, 1800, 285);
    nameField.move(2160, 795, 4080, 345);
    addressLabel.move(240, 1320, 1800, 285);
    addressField.move(2160, 1275, 4080, 345);
    address2Field.move(2160, 1695, 4080, 345);
    telephoneLabel.move(240, 2175, 1800, 285);
    telephoneField.move(2160, 2130, 2400, 345);
    okButton.move(1800, 2820, 1215, 420);
    cancelButton.move(3480, 2820, 1215, 420);

    numberField.KeyPress = [this](int& k) { onNumberKey(k); };
    numberField.LostFocus = [this] { onNumberLeave(); };
    numberField.Change = [this] { numberChanged_ = true; };
    nameField.KeyPress = [this](int& k) {
        if (refuseColon(k)) onNameKey(k);
    };
    addressField.GotFocus = [this] { onAddressFocus(); };
    addressField.KeyPress = [this](int& k) {
        if (refuseColon(k)) onAddressKey(k);
    };
    address2Field.GotFocus = [this] { onAddress2Focus(); };
    address2Field.KeyPress = [this](int& k) {
        if (refuseColon(k)) onAddress2Key(k);
    };
    telephoneField.GotFocus = [this] { onTelephoneFocus(); };
    telephoneField.KeyPress = [this](int& k) {
        if (refuseColon(k)) onTelephoneKey(k);
    };
    telephoneField.Change = [this] { onTelephoneChange(); };
    okButton.Click = [this] { onOk(); };
    cancelButton.Click = [this] { onCancel(); };
    cancelButton.KeyPress = [this](int& k) { onCancelKey(k); };
}

void EmployerScreen::onLoad() {
    mode = Mode::Registration;
    store::setFolderPath(context_.session);
    const store::EmployerFile file(context_.session.folders.program);
    if (file.exists()) {
        numberField.maxLength = 12;
        try {
            // A line with fewer than five pieces leaves the remaining fields empty; one with
            // more (a ":" typed into a field) fills them from the shifted pieces.
            std::vector<std::string> pieces = file.readPieces();
            pieces.resize(std::max<std::size_t>(pieces.size(), 5));
            numberField.setText(text::formatText(pieces[0], store::kKorMask));
            nameField.setText(pieces[1]);
            addressField.setText(pieces[2]);
            address2Field.setText(pieces[3]);
            telephoneField.setText(pieces[4]);
        } catch (const std::system_error& e) {
            ui().msgBox(messages::kNotRead + e.code().message(), Buttons::OK, Icon::Exclamation, caption);
        }
    } else {
        numberField.maxLength = 10;
    }
    numberChanged_ = false;
    colonRefused_ = false;
}

// The dashes of the printed number are dropped as they are typed, so the whole printed number
// fits the ten characters the empty field takes; leaving the field puts them back.
void EmployerScreen::onNumberKey(int& KeyAscii) {
    if (KeyAscii == '-') {
        KeyAscii = 0;
        return;
    }
    if (KeyAscii != Return) return;
    KeyAscii = 0;
    if (isValidEmployerNumber(numberField.text())) {
        nameField.setFocus();
    } else {
        ui().msgBox(messages::kInvalidNumber, Buttons::OK, Icon::Information, caption);
    }
}

// ":" separates the fields of empdet.txt, so no field may hold one. The clerk is told the first
// time; later ones are dropped without a word. True when the key goes on to the field's handler.
bool EmployerScreen::refuseColon(int& KeyAscii) {
    if (KeyAscii != ':') return true;
    KeyAscii = 0;
    if (!colonRefused_) {
        colonRefused_ = true;
        ui().msgBox(messages::kNoColon, Buttons::OK, Icon::Exclamation, caption);
    }
    return false;
}

// Ten digits gain their dashes; anything else (an emptied field among them, so that Cancel still
// sees that no number was given) stays as typed.
void EmployerScreen::onNumberLeave() {
    numberField.maxLength = 12;
    if (!numberChanged_) return;
    const std::string shown = store::displayKorNo(numberField.text());
    if (shown != numberField.text()) numberField.setText(shown);
}

void EmployerScreen::onNameKey(int& KeyAscii) {
    if (KeyAscii != Return) return;
    KeyAscii = 0;
    std::string name = nameField.text();
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    context_.session.diskFileName = text::toUpper(text::left(name, 4));
    addressField.setFocus();
}

void EmployerScreen::onAddressFocus() { upperCase(nameField); }

void EmployerScreen::onAddressKey(int& KeyAscii) {
    if (KeyAscii == Return) {
        KeyAscii = 0;
        address2Field.setFocus();
    } else if (KeyAscii == Escape) {
        KeyAscii = 0;
        closeToFileMaint();
    }
}

void EmployerScreen::onAddress2Focus() { upperCase(addressField); }

void EmployerScreen::onAddress2Key(int& KeyAscii) {
    if (KeyAscii != Return) return;
    KeyAscii = 0;
    telephoneField.setFocus();
}

void EmployerScreen::onTelephoneFocus() { upperCase(address2Field); }

void EmployerScreen::onTelephoneKey(int& KeyAscii) {
    if (KeyAscii != Return) return;
    KeyAscii = 0;
    okButton.setFocus();
}

void EmployerScreen::onTelephoneChange() { context_.session.employerTelephone = telephoneField.text(); }

void EmployerScreen::onOk() {
    if (!checkFields() || !saveEmployer()) return;
    unload();
    context_.navigation.toMainMenu(*this);
}

// A number that is not a valid KOR number would stop every Copy Billing for good, and a ":" would
// split the line into shifted pieces. The number is opened for correction even in Employer File
// Update, where it is otherwise disabled: nothing else in the program can mend it.
bool EmployerScreen::checkFields() {
    if (!isValidEmployerNumber(numberField.text())) {
        numberField.enabled = true;
        nameField.enabled = true;
        numberField.maxLength = 12;
        ui().msgBox(messages::kInvalidNumber, Buttons::OK, Icon::Information, caption);
        numberField.setFocus();
        numberField.selectAll();
        return false;
    }
    for (forms::TextBox* box : {&nameField, &addressField, &address2Field, &telephoneField}) {
        if (box->text().find(':') == std::string::npos) continue;
        box->enabled = true;
        ui().msgBox(messages::kNoColon, Buttons::OK, Icon::Exclamation, caption);
        box->setFocus();
        return false;
    }
    return true;
}

// Whatever the checked fields hold is saved. A failed write is reported and the
// screen stays open with the old file untouched, so the clerk can retry or cancel.
bool EmployerScreen::saveEmployer() {
    store::Session& s = context_.session;
    s.programFolderPath = s.folders.program.string();
    const std::string erNum = text::leftJustify(store::korDigits(numberField.text()), 10);
    const std::string erAddr = text::leftJustify(text::toUpper(text::trim(addressField.text())), 30);
    const std::string line = store::formatEmpdetLine(
        {erNum, nameField.text(), addressField.text(), address2Field.text(), telephoneField.text()});

    store::setFolderPath(s);
    const store::EmployerFile file(s.folders.program);
    try {
        if (!file.exists()) {
            file.write(line);
        } else if (mode == Mode::Update) {
            file.write(line);
        }
    } catch (const std::exception& e) {
        ui().msgBox(std::string(messages::kNotSaved) + e.what(), Buttons::OK, Icon::Critical,
                    messages::kNotSavedTitle);
        return false;
    }
    s.employerNumber = erNum;
    s.employerAddressText = erAddr;
    // The details are saved; a file system that keeps no permissions must not undo that. The
    // file stays owner-only even where it would be plain: here plain is readable by everybody.
    try {
        platform::setAttributes(file.path(), platform::FileAttribute::Hidden);
    } catch (const std::exception&) {
    }
    return true;
}

void EmployerScreen::onCancel() {
    if (numberField.text().empty()) ui().endProgram();
    hide();
    closeToFileMaint();
}

// Enter and Esc leave for the File Maintenance menu whatever the number field holds.
void EmployerScreen::onCancelKey(int& KeyAscii) {
    if (KeyAscii != Escape && KeyAscii != Return) return;
    KeyAscii = 0;
    closeToFileMaint();
}

void EmployerScreen::closeToFileMaint() {
    unload();
    context_.navigation.toFileMaintenance(*this);
}

// The File Maintenance menu that opened the update was closed on the way in; closing the
// update by its frame leads back to it, as Cancel does, so the clerk is never left without a
// window. A registration closed so goes on to the main menu through its opener.
void EmployerScreen::onQueryUnload(bool& cancel, forms::UnloadMode how) {
    if (how != forms::UnloadMode::FromFrame || mode != Mode::Update) return;
    cancel = true;
    closeToFileMaint();
}

// However the screen closes, the File Maintenance menu's header follows what it holds.
void EmployerScreen::onUnload(bool&) {
    auto upperTrim = [](const forms::TextBox& box) { return text::toUpper(text::trim(box.text())); };
    context_.navigation.setMenuHeader(
        nameField.text(), upperTrim(addressField) + ", " + upperTrim(address2Field),
        shell::headerDate(context_.clock), shell::headerTimeUnpadded(context_.clock));
}

}  // namespace tav::employer
