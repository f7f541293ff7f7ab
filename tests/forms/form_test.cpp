#include "forms/form.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "forms/controls.h"
#include "forms/keys.h"
#include "forms/textbox.h"
#include "support/scripted_ui.h"

namespace tav::forms {
namespace {

using testing::ScriptedUi;

// A small screen that shows each rule of the runtime once.
class Sample : public Form {
  public:
    explicit Sample(Ui& ui) : Form(ui, "frmSample") {
        txtCode.maxLength = 4;
        txtCode.KeyPress = [this](int& k) {
            if (k == '#') k = 0;    // swallowed
            if (k == 'x') k = 'X';  // replaced
        };
        txtCode.LostFocus = [this] { events.push_back("lost:txtCode"); };
        txtName.GotFocus = [this] { events.push_back("got:txtName"); };
        txtName.Validate = [this](bool& cancel) { cancel = txtName.text() == "bad"; };
        txtMonth.LostFocus = [this] {
            if (txtMonth.text().empty()) {
                this->ui().msgBox("Please enter valid applicable month.");
                txtMonth.setFocus();
            }
        };
        cmdOK.Click = [this] { events.push_back("ok"); };
        optA.Click = [this] { events.push_back("optA"); };
        optB.Click = [this] { events.push_back("optB"); };
    }

    TextBox txtCode{*this, "txtCode"};
    TextBox txtName{*this, "txtName"};
    TextBox txtMonth{*this, "txtMonth"};
    TextBox txtLocked{*this, "txtLocked"};
    OptionButton optA{*this, "optA", "A"};
    OptionButton optB{*this, "optB", "B"};
    Button cmdOK{*this, "cmdOK", "&Ok"};
    std::vector<std::string> events;
};

class FormRuntime : public ::testing::Test {
  protected:
    void SetUp() override {
        form.optA.setValue(true);
        form.events.clear();
        form.show();
    }
    ScriptedUi ui;
    Sample form{ui};
};

TEST_F(FormRuntime, FirstControlGetsTheFocusAtShow) { EXPECT_EQ(form.activeControl(), &form.txtCode); }

TEST_F(FormRuntime, KeyPressMaySwallowOrReplaceAndMaxLengthStopsTyping) {
    form.typeText("a#bxcd");
    EXPECT_EQ(form.txtCode.text(), "abXc");
    form.pressKey(key::Back);
    form.typeText("Ñ");
    EXPECT_EQ(form.txtCode.text(), "abXÑ");
}

TEST_F(FormRuntime, SelectionIsReplacedByTyping) {
    form.typeText("1234");
    form.txtCode.select(1, 2);
    form.typeText("9");
    EXPECT_EQ(form.txtCode.text(), "194");
    form.pressKey(key::Home);
    form.pressKey(key::Delete);
    EXPECT_EQ(form.txtCode.text(), "94");
}

TEST_F(FormRuntime, LockedTextBoxRefusesEditsButNotFocus) {
    form.txtLocked.setText("KEEP");
    form.txtLocked.locked = true;
    ASSERT_TRUE(form.txtLocked.setFocus());
    form.typeText("zz");
    form.pressKey(key::Back);
    EXPECT_EQ(form.txtLocked.text(), "KEEP");
}

TEST_F(FormRuntime, TabRaisesLostFocusThenGotFocus) {
    form.pressKey(key::Tab);
    EXPECT_EQ(form.activeControl(), &form.txtName);
    EXPECT_EQ(form.events, (std::vector<std::string>{"lost:txtCode", "got:txtName"}));
}

TEST_F(FormRuntime, ValidateCancelsTheMoveAndKeepsTheFocus) {
    form.txtName.setFocus();
    form.typeText("bad");
    form.events.clear();
    EXPECT_FALSE(form.txtMonth.setFocus());
    form.click(form.cmdOK);
    EXPECT_EQ(form.activeControl(), &form.txtName);
    EXPECT_TRUE(form.events.empty()) << "a refused move must not click the button";
}

TEST_F(FormRuntime, LostFocusHandlerMayShowMessageAndTakeTheFocusBack) {
    form.txtMonth.setFocus();
    ui.expectMsg("Please enter valid applicable month.");
    form.pressKey(key::Tab);
    EXPECT_EQ(form.activeControl(), &form.txtMonth);
    ui.verifyDone();
    EXPECT_EQ(ui.shown().size(), 1u) << "the refocus must not loop";
}

TEST_F(FormRuntime, OptionGroupIsOneTabStopAndArrowsSelect) {
    form.txtLocked.setFocus();
    form.pressKey(key::Tab);
    EXPECT_EQ(form.activeControl(), &form.optA);
    form.pressKey(key::Down);
    EXPECT_TRUE(form.optB.value());
    EXPECT_FALSE(form.optA.value());
    EXPECT_EQ(form.events.back(), "optB");
    form.pressKey(key::Tab);
    EXPECT_EQ(form.activeControl(), &form.cmdOK);
}

TEST_F(FormRuntime, ButtonsAnswerEnterSpaceClickAndPressFromCode) {
    form.cmdOK.setFocus();
    form.pressKey(key::Return);
    form.pressKey(key::Space);
    form.cmdOK.press();
    form.cmdOK.enabled = false;
    form.click(form.cmdOK);
    EXPECT_EQ(form.events, (std::vector<std::string>{"lost:txtCode", "ok", "ok", "ok"}));
}

TEST_F(FormRuntime, DefaultAndCancelButtonsTakeEnterAndEsc) {
    form.cmdOK.isDefault = true;
    form.pressKey(key::Return);
    form.cmdOK.isDefault = false;
    form.cmdOK.isCancel = true;
    form.pressKey(key::Escape);
    EXPECT_EQ(form.events, (std::vector<std::string>{"ok", "ok"}));
}

TEST_F(FormRuntime, UnloadedFormIgnoresFurtherKeys) {
    form.txtCode.KeyPress = [this](int&) { form.unload(); };
    form.typeText("abc");
    EXPECT_FALSE(form.isLoaded());
    EXPECT_TRUE(form.wasUnloaded());
    EXPECT_EQ(form.txtCode.text(), "");
}

TEST_F(FormRuntime, DisabledFrameDisablesWhatItHolds) {
    Frame fra{form, "fraGroup"};
    form.optA.container = &fra;
    form.optB.container = &fra;
    fra.enabled = false;
    EXPECT_FALSE(form.optA.isFocusable());
    EXPECT_FALSE(form.optB.setFocus());
}

}  // namespace
}  // namespace tav::forms

namespace tav::forms {
namespace {

// Two screens that each close themselves and open the other, as menus do.
class Hop : public Form {
  public:
    Hop(Ui& ui, std::string name) : Form(ui, std::move(name)) {
        cmdGo.Click = [this] {
            unload();
            other->showModalInPlaceOf(*this);
        };
    }
    Button cmdGo{*this, "cmdGo"};
    Hop* other = nullptr;
};

TEST(ModalInPlace, ScreensLeadingIntoOneAnotherDoNotNest) {
    testing::ScriptedUi ui;
    Hop a(ui, "frmA"), b(ui, "frmB");
    a.other = &b;
    b.other = &a;
    const int hops = 500;
    for (int i = 0; i < hops; ++i) {
        ui.onModal(i % 2 == 0 ? "frmA" : "frmB", [](Form& f) { f.click(static_cast<Hop&>(f).cmdGo); });
    }
    ui.onModal("frmA", [](Form& f) { f.hide(); });
    a.showModal();
    ui.verifyDone();
    EXPECT_EQ(ui.maxModalDepth(), 1);
    EXPECT_EQ(std::count(ui.log().begin(), ui.log().end(), "modal:frmB"), hops / 2);
}

TEST(ModalInPlace, FromAScreenThatStaysOpenItIsAPlainModalShow) {
    testing::ScriptedUi ui;
    Hop a(ui, "frmA"), b(ui, "frmB");
    a.show();
    ui.onModal("frmB", [](Form& f) { f.hide(); });
    b.showModalInPlaceOf(a);
    ui.verifyDone();
    EXPECT_TRUE(a.isVisible());
}

}  // namespace
}  // namespace tav::forms
