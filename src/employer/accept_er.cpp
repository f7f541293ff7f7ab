#include "employer/accept_er.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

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

constexpr const char* kInvalidNumber = "Invalid ER KOR number.";
constexpr const char* kNoColon =
    "The character \":\" cannot be used in the employer details: it separates the fields of the "
    "employer file.";

void upperCase(forms::TextBox& box) { box.setText(text::toUpper(box.text())); }

// Ten digits, or their printed form with dashes, whose last digit checks.
bool isValidEmployerNumber(const std::string& typed) {
    const auto number = store::KorNo::parse(typed);
    return number && number->hasValidCheckDigit();
}

}  // namespace

frmAcceptER::frmAcceptER(shell::Context& context) : Form(context.ui, "frmAcceptER"), context_(context) {
    caption = "Registration of Employer";
    width = 6600;
    height = 3720;
    borderStyle = forms::BorderStyle::FixedSingle;

    lblERNum.move(240, 360, 1800, 285);
    txtERNum.move(2160, 315, 1800, 345);
    lblERName.move(240, 840, 1800, 285);
    txtERName.move(2160, 795, 4080, 345);
    lblERAddr.move(240, 1320, 1800, 285);
    txtERAddr.move(2160, 1275, 4080, 345);
    txtERAddr2.move(2160, 1695, 4080, 345);
    lblERTelNo.move(240, 2175, 1800, 285);
    txtERTelNo.move(2160, 2130, 2400, 345);
    frmRegOK.move(1800, 2820, 1215, 420);
    Command2.move(3480, 2820, 1215, 420);

    txtERNum.KeyPress = [this](int& k) { txtERNum_KeyPress(k); };
    txtERNum.LostFocus = [this] { txtERNum_LostFocus(); };
    txtERNum.Change = [this] { numberChanged_ = true; };
    txtERName.KeyPress = [this](int& k) {
        if (refuseColon(k)) txtERName_KeyPress(k);
    };
    txtERAddr.GotFocus = [this] { txtERAddr_GotFocus(); };
    txtERAddr.KeyPress = [this](int& k) {
        if (refuseColon(k)) txtERAddr_KeyPress(k);
    };
    txtERAddr2.GotFocus = [this] { txtERAddr2_GotFocus(); };
    txtERAddr2.KeyPress = [this](int& k) {
        if (refuseColon(k)) txtERAddr2_KeyPress(k);
    };
    txtERTelNo.GotFocus = [this] { txtERTelNo_GotFocus(); };
    txtERTelNo.KeyPress = [this](int& k) {
        if (refuseColon(k)) txtERTelNo_KeyPress(k);
    };
    txtERTelNo.Change = [this] { txtERTelNo_Change(); };
    frmRegOK.Click = [this] { frmRegOK_Click(); };
    Command2.Click = [this] { Command2_Click(); };
    Command2.KeyPress = [this](int& k) { Command2_KeyPress(k); };
}

void frmAcceptER::Form_Load() {
    mode = Mode::Registration;
    store::SetDirPath(context_.session);
    const store::EmployerFile file(context_.session.folders.program);
    if (file.exists()) {
        txtERNum.maxLength = 12;
        try {
            // A line with fewer than five pieces leaves the remaining fields empty; one with
            // more (a ":" typed into a field) fills them from the shifted pieces.
            std::vector<std::string> pieces = file.readPieces();
            pieces.resize(std::max<std::size_t>(pieces.size(), 5));
            txtERNum.setText(text::formatText(pieces[0], store::kKorMask));
            txtERName.setText(pieces[1]);
            txtERAddr.setText(pieces[2]);
            txtERAddr2.setText(pieces[3]);
            txtERTelNo.setText(pieces[4]);
        } catch (const std::system_error& e) {
            ui().msgBox("The employer file could not be read.\r" + e.code().message(), Buttons::OK,
                        Icon::Exclamation, caption);
        }
    } else {
        txtERNum.maxLength = 10;
    }
    numberChanged_ = false;
    colonRefused_ = false;
}

// The dashes of the printed number are dropped as they are typed, so the whole printed number
// fits the ten characters the empty field takes; leaving the field puts them back.
void frmAcceptER::txtERNum_KeyPress(int& KeyAscii) {
    if (KeyAscii == '-') {
        KeyAscii = 0;
        return;
    }
    if (KeyAscii != Return) return;
    KeyAscii = 0;
    if (isValidEmployerNumber(txtERNum.text())) {
        txtERName.setFocus();
    } else {
        ui().msgBox(kInvalidNumber, Buttons::OK, Icon::Information, caption);
    }
}

// ":" separates the fields of empdet.txt, so no field may hold one. The clerk is told the first
// time; later ones are dropped without a word. True when the key goes on to the field's handler.
bool frmAcceptER::refuseColon(int& KeyAscii) {
    if (KeyAscii != ':') return true;
    KeyAscii = 0;
    if (!colonRefused_) {
        colonRefused_ = true;
        ui().msgBox(kNoColon, Buttons::OK, Icon::Exclamation, caption);
    }
    return false;
}

// Ten digits gain their dashes; anything else (an emptied field among them, so that Cancel still
// sees that no number was given) stays as typed.
void frmAcceptER::txtERNum_LostFocus() {
    txtERNum.maxLength = 12;
    if (!numberChanged_) return;
    const std::string shown = store::displayKorNo(txtERNum.text());
    if (shown != txtERNum.text()) txtERNum.setText(shown);
}

void frmAcceptER::txtERName_KeyPress(int& KeyAscii) {
    if (KeyAscii != Return) return;
    KeyAscii = 0;
    std::string name = txtERName.text();
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    context_.session.diskFileName = text::toUpper(text::left(name, 4));
    txtERAddr.setFocus();
}

void frmAcceptER::txtERAddr_GotFocus() { upperCase(txtERName); }

void frmAcceptER::txtERAddr_KeyPress(int& KeyAscii) {
    if (KeyAscii == Return) {
        KeyAscii = 0;
        txtERAddr2.setFocus();
    } else if (KeyAscii == Escape) {
        KeyAscii = 0;
        closeToFileMaint();
    }
}

void frmAcceptER::txtERAddr2_GotFocus() { upperCase(txtERAddr); }

void frmAcceptER::txtERAddr2_KeyPress(int& KeyAscii) {
    if (KeyAscii != Return) return;
    KeyAscii = 0;
    txtERTelNo.setFocus();
}

void frmAcceptER::txtERTelNo_GotFocus() { upperCase(txtERAddr2); }

void frmAcceptER::txtERTelNo_KeyPress(int& KeyAscii) {
    if (KeyAscii != Return) return;
    KeyAscii = 0;
    frmRegOK.setFocus();
}

void frmAcceptER::txtERTelNo_Change() { context_.session.strERTelNo = txtERTelNo.text(); }

void frmAcceptER::frmRegOK_Click() {
    if (!checkFields() || !saveEmployer()) return;
    unload();
    context_.navigation.toMainMenu(*this);
}

// A number that is not a valid KOR number would stop every Copy Billing for good, and a ":" would
// split the line into shifted pieces. The number is opened for correction even in Employer File
// Update, where it is otherwise disabled: nothing else in the program can mend it.
bool frmAcceptER::checkFields() {
    if (!isValidEmployerNumber(txtERNum.text())) {
        txtERNum.enabled = true;
        txtERName.enabled = true;
        txtERNum.maxLength = 12;
        ui().msgBox(kInvalidNumber, Buttons::OK, Icon::Information, caption);
        txtERNum.setFocus();
        txtERNum.selectAll();
        return false;
    }
    for (forms::TextBox* box : {&txtERName, &txtERAddr, &txtERAddr2, &txtERTelNo}) {
        if (box->text().find(':') == std::string::npos) continue;
        box->enabled = true;
        ui().msgBox(kNoColon, Buttons::OK, Icon::Exclamation, caption);
        box->setFocus();
        return false;
    }
    return true;
}

// Whatever the checked fields hold is saved. A failed write is reported and the
// screen stays open with the old file untouched, so the clerk can retry or cancel.
bool frmAcceptER::saveEmployer() {
    store::Session& s = context_.session;
    s.strCurPath = s.folders.program.string();
    const std::string erNum = text::leftJustify(store::korDigits(txtERNum.text()), 10);
    const std::string erAddr = text::leftJustify(text::toUpper(text::trim(txtERAddr.text())), 30);
    const std::string line = store::formatEmpdetLine(
        {erNum, txtERName.text(), txtERAddr.text(), txtERAddr2.text(), txtERTelNo.text()});

    store::SetDirPath(s);
    const store::EmployerFile file(s.folders.program);
    try {
        if (!file.exists()) {
            file.write(line);
        } else if (mode == Mode::Update) {
            file.write(line);
        }
    } catch (const std::exception& e) {
        ui().msgBox(std::string("The employer details could not be saved.\r") + e.what(), Buttons::OK,
                    Icon::Critical, "Employer File");
        return false;
    }
    s.strERNum = erNum;
    s.strERAddr = erAddr;
    // The details are saved; a file system that keeps no permissions must not undo that. The
    // file stays owner-only even where it would be plain: here plain is readable by everybody.
    try {
        platform::setAttributes(file.path(), platform::FileAttribute::Hidden);
    } catch (const std::exception&) {
    }
    return true;
}

void frmAcceptER::Command2_Click() {
    if (txtERNum.text().empty()) ui().endProgram();
    hide();
    closeToFileMaint();
}

// Enter and Esc leave for the File Maintenance menu whatever the number field holds.
void frmAcceptER::Command2_KeyPress(int& KeyAscii) {
    if (KeyAscii != Escape && KeyAscii != Return) return;
    KeyAscii = 0;
    closeToFileMaint();
}

void frmAcceptER::closeToFileMaint() {
    unload();
    context_.navigation.toFileMaintenance(*this);
}

// The File Maintenance menu that opened the update was closed on the way in; closing the
// update by its frame leads back to it, as Cancel does, so the clerk is never left without a
// window. A registration closed so goes on to the main menu through its opener.
void frmAcceptER::Form_QueryUnload(bool& cancel, forms::UnloadMode how) {
    if (how != forms::UnloadMode::FromFrame || mode != Mode::Update) return;
    cancel = true;
    closeToFileMaint();
}

// However the screen closes, the File Maintenance menu's header follows what it holds.
void frmAcceptER::Form_Unload(bool&) {
    auto upperTrim = [](const forms::TextBox& box) { return text::toUpper(text::trim(box.text())); };
    context_.navigation.setMenuHeader(txtERName.text(), upperTrim(txtERAddr) + ", " + upperTrim(txtERAddr2),
                                      shell::headerDate(context_.clock),
                                      shell::headerTimeUnpadded(context_.clock));
}

}  // namespace tav::employer
