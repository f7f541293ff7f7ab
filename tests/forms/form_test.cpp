/*
 * Tests the form runtime on a sample screen whose handlers log into its events list. It covers key
 * handling in text boxes, focus order with the Validate, LostFocus and GotFocus events, option
 * groups, buttons and unloading, with ScriptedUi recording message boxes and modal shows. The Hop
 * screens check that showModalInPlaceOf replaces a closing screen instead of stacking a modal on
 * it.
 */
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
    explicit Sample(Ui& ui) : Form(ui, "sampleForm") {
        codeField.maxLength = 4;
        // KeyPress gets the key by reference: setting it to 0 drops the key, and any other value
        // is typed in its place.
        codeField.KeyPress = [this](int& k) {
            if (k == '#') k = 0;    // swallowed
            if (k == 'x') k = 'X';  // replaced
        };
        codeField.LostFocus = [this] { events.push_back("lost:codeField"); };
        nameField.GotFocus = [this] { events.push_back("got:nameField"); };
        nameField.Validate = [this](bool& cancel) { cancel = nameField.text() == "bad"; };
        // An empty month refuses the move by showing a box and taking the focus back from inside
        // LostFocus.
        monthField.LostFocus = [this] {
            if (monthField.text().empty()) {
                this->ui().msgBox("Please enter valid applicable month.");
                monthField.setFocus();
            }
        };
        okButton.Click = [this] { events.push_back("ok"); };
        optionA.Click = [this] { events.push_back("optionA"); };
        optionB.Click = [this] { events.push_back("optionB"); };
    }

    TextBox codeField{*this, "codeField"};
    TextBox nameField{*this, "nameField"};
    TextBox monthField{*this, "monthField"};
    TextBox lockedField{*this, "lockedField"};
    OptionButton optionA{*this, "optionA", "A"};
    OptionButton optionB{*this, "optionB", "B"};
    Button okButton{*this, "okButton", "&Ok"};
    std::vector<std::string> events;
};

class FormRuntime : public ::testing::Test {
  protected:
    // The events are cleared after setValue, so each test sees only what it causes.
    void SetUp() override {
        form.optionA.setValue(true);
        form.events.clear();
        form.show();
    }
    ScriptedUi ui;
    Sample form{ui};
};

TEST_F(FormRuntime, FirstControlGetsTheFocusAtShow) { EXPECT_EQ(form.activeControl(), &form.codeField); }

// With maxLength 4, a#bxcd types a, drops #, types b, types x as X, types c and refuses d, giving
// abXc. After Backspace, Ñ fits as the fourth character, so the limit counts characters, not
// bytes.
TEST_F(FormRuntime, KeyPressMaySwallowOrReplaceAndMaxLengthStopsTyping) {
    form.typeText("a#bxcd");
    EXPECT_EQ(form.codeField.text(), "abXc");
    form.pressKey(key::Back);
    form.typeText("Ñ");
    EXPECT_EQ(form.codeField.text(), "abXÑ");
}

// select(1, 2) marks two characters from index 1, so 9 replaces 23 in 1234; Home then Delete
// removes the leading 1.
TEST_F(FormRuntime, SelectionIsReplacedByTyping) {
    form.typeText("1234");
    form.codeField.select(1, 2);
    form.typeText("9");
    EXPECT_EQ(form.codeField.text(), "194");
    form.pressKey(key::Home);
    form.pressKey(key::Delete);
    EXPECT_EQ(form.codeField.text(), "94");
}

TEST_F(FormRuntime, LockedTextBoxRefusesEditsButNotFocus) {
    form.lockedField.setText("KEEP");
    form.lockedField.locked = true;
    ASSERT_TRUE(form.lockedField.setFocus());
    form.typeText("zz");
    form.pressKey(key::Back);
    EXPECT_EQ(form.lockedField.text(), "KEEP");
}

TEST_F(FormRuntime, TabRaisesLostFocusThenGotFocus) {
    form.pressKey(key::Tab);
    EXPECT_EQ(form.activeControl(), &form.nameField);
    EXPECT_EQ(form.events, (std::vector<std::string>{"lost:codeField", "got:nameField"}));
}

// Validate refuses to leave bad: setFocus returns false, and a click on OK, which would take the
// focus, neither moves it nor runs Click.
TEST_F(FormRuntime, ValidateCancelsTheMoveAndKeepsTheFocus) {
    form.nameField.setFocus();
    form.typeText("bad");
    form.events.clear();
    EXPECT_FALSE(form.monthField.setFocus());
    form.click(form.okButton);
    EXPECT_EQ(form.activeControl(), &form.nameField);
    EXPECT_TRUE(form.events.empty()) << "a refused move must not click the button";
}

// The box must show once: taking the focus back must not raise LostFocus again.
TEST_F(FormRuntime, LostFocusHandlerMayShowMessageAndTakeTheFocusBack) {
    form.monthField.setFocus();
    ui.expectMsg("Please enter valid applicable month.");
    form.pressKey(key::Tab);
    EXPECT_EQ(form.activeControl(), &form.monthField);
    ui.verifyDone();
    EXPECT_EQ(ui.shown().size(), 1u) << "the refocus must not loop";
}

// Tab enters the group at its selected option A. Down selects B, clears A and raises B's Click,
// and the next Tab leaves the group for OK.
TEST_F(FormRuntime, OptionGroupIsOneTabStopAndArrowsSelect) {
    form.lockedField.setFocus();
    form.pressKey(key::Tab);
    EXPECT_EQ(form.activeControl(), &form.optionA);
    form.pressKey(key::Down);
    EXPECT_TRUE(form.optionB.value());
    EXPECT_FALSE(form.optionA.value());
    EXPECT_EQ(form.events.back(), "optionB");
    form.pressKey(key::Tab);
    EXPECT_EQ(form.activeControl(), &form.okButton);
}

// The first event comes from setFocus leaving codeField. Return, Space and press() each run Click
// once, and a click on the disabled button adds nothing.
TEST_F(FormRuntime, ButtonsAnswerEnterSpaceClickAndPressFromCode) {
    form.okButton.setFocus();
    form.pressKey(key::Return);
    form.pressKey(key::Space);
    form.okButton.press();
    form.okButton.enabled = false;
    form.click(form.okButton);
    EXPECT_EQ(form.events, (std::vector<std::string>{"lost:codeField", "ok", "ok", "ok"}));
}

// With the focus still in codeField, Return goes to the default button and Esc to the cancel
// button, without a focus move.
TEST_F(FormRuntime, DefaultAndCancelButtonsTakeEnterAndEsc) {
    form.okButton.isDefault = true;
    form.pressKey(key::Return);
    form.okButton.isDefault = false;
    form.okButton.isCancel = true;
    form.pressKey(key::Escape);
    EXPECT_EQ(form.events, (std::vector<std::string>{"ok", "ok"}));
}

// The first key unloads the form inside KeyPress, and neither that key nor the rest is typed.
TEST_F(FormRuntime, UnloadedFormIgnoresFurtherKeys) {
    form.codeField.KeyPress = [this](int&) { form.unload(); };
    form.typeText("abc");
    EXPECT_FALSE(form.isLoaded());
    EXPECT_TRUE(form.wasUnloaded());
    EXPECT_EQ(form.codeField.text(), "");
}

TEST_F(FormRuntime, DisabledFrameDisablesWhatItHolds) {
    Frame fra{form, "groupFrame"};
    form.optionA.container = &fra;
    form.optionB.container = &fra;
    fra.enabled = false;
    EXPECT_FALSE(form.optionA.isFocusable());
    EXPECT_FALSE(form.optionB.setFocus());
}

}  // namespace
}  // namespace tav::forms

namespace tav::forms {
namespace {

// Two screens that each close themselves and open the other, as menus do.
class Hop : public Form {
  public:
    Hop(Ui& ui, std::string name) : Form(ui, std::move(name)) {
        // The screen unloads itself before showing the other in its place.
        goButton.Click = [this] {
            unload();
            other->showModalInPlaceOf(*this);
        };
    }
    Button goButton{*this, "goButton"};
    Hop* other = nullptr;
};

// 500 scripted handlers alternate between the screens, each clicking go, and the 501st show, of
// formA, hides it to end the chain. A depth of one means each show replaced the one before, and
// formB opened 250 times.
TEST(ModalInPlace, ScreensLeadingIntoOneAnotherDoNotNest) {
    testing::ScriptedUi ui;
    Hop a(ui, "formA"), b(ui, "formB");
    a.other = &b;
    b.other = &a;
    const int hops = 500;
    for (int i = 0; i < hops; ++i) {
        ui.onModal(i % 2 == 0 ? "formA" : "formB", [](Form& f) { f.click(static_cast<Hop&>(f).goButton); });
    }
    ui.onModal("formA", [](Form& f) { f.hide(); });
    a.showModal();
    ui.verifyDone();
    EXPECT_EQ(ui.maxModalDepth(), 1);
    EXPECT_EQ(std::count(ui.log().begin(), ui.log().end(), "modal:formB"), hops / 2);
}

// Here a stays loaded, so b shows as an ordinary modal and a remains visible.
TEST(ModalInPlace, FromAScreenThatStaysOpenItIsAPlainModalShow) {
    testing::ScriptedUi ui;
    Hop a(ui, "formA"), b(ui, "formB");
    a.show();
    ui.onModal("formB", [](Form& f) { f.hide(); });
    b.showModalInPlaceOf(a);
    ui.verifyDone();
    EXPECT_TRUE(a.isVisible());
}

}  // namespace
}  // namespace tav::forms
