/*
 * Drives QtUi through a SampleForm with real Qt key and mouse events, then checks that the form
 * model and its widgets agree on text, focus, captions, colours, options, closing, message boxes,
 * activations and program end. Each test gets a fresh QtUi whose constructor callback counts its
 * calls. Tests show forms through ui.dispatch and find widgets with ui.widgetOf and ui.windowOf. A
 * message box runs its own modal loop and blocks the call that opened it, so its answer is queued
 * beforehand by onNextBox. Those timers belong to `context`, and TearDown deletes it so any still
 * waiting never fire.
 */
#include "qt/qt_ui.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <stdexcept>

#include "qt/sample_form.h"

namespace tav::qt {
namespace {

using testing::SampleForm;

// What onNextBox copied from the last box it answered; count goes up by one per box, so a test can
// tell that exactly one box appeared.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int count = 0;
};

class QtUiTest : public ::testing::Test {
  protected:
    void TearDown() override {
        // Deletes pending timers that look for a box that never came.
        delete context;
    }

    // Shows the form through ui.dispatch, then waits until the platform makes its window active,
    // because the focus and activation checks only hold after that.
    void showSample() {
        ui.dispatch([this] { form.show(); });
        ASSERT_NE(ui.windowOf(form), nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(ui.windowOf(form)));
    }

    // Null when the control's widget is not a QLineEdit.
    QLineEdit* edit(const forms::Control& c) const { return qobject_cast<QLineEdit*>(ui.widgetOf(c)); }

    // From inside the next message box's own loop: records what it shows, then `act` answers it.
    void onNextBox(SeenBox& seen, std::function<void(QMessageBox*)> act, int tries = 100) {
        // A zero-delay timer fires from whatever event loop runs next, which is the box's own exec
        // loop once a handler or msgBox opens it.
        QTimer::singleShot(0, context, [this, &seen, act, tries] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) {
                // No box yet, so look again on the next pass, at most `tries` more times (100 by
                // default). After that it gives up, and the test fails on seen.count instead of
                // hanging.
                if (tries > 0) onNextBox(seen, act, tries - 1);
                return;
            }
            // The count comes from the previous `seen`, so several boxes answered into one SeenBox
            // add up.
            seen = {box->windowTitle(), box->text(), box->icon(), seen.count + 1};
            act(box);
        });
    }

    // Return presses the box's default button.
    static void pressOk(QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); }

    // Parent of every timer the tests queue; TearDown deletes it before ui and form are destroyed.
    QObject* context = new QObject;
    int idleCalls = 0;
    // The callback handed to QtUi only counts its calls; tests check just that it ran at least
    // once.
    QtUi ui{[this] { ++idleCalls; }};
    // Declared after ui, so it is built with a live QtUi and destroyed before it.
    SampleForm form{ui};
};

TEST_F(QtUiTest, TypedKeysReachTheModelAndTheFieldShowsItsText) {
    showSample();
    QLineEdit* code = edit(form.codeField);
    ASSERT_EQ(form.activeControl(), &form.codeField);

    // Eight keys are typed, but the model's text decides what the widget shows, caret included.
    QTest::keyClicks(code, "ab1cdefg");
    EXPECT_EQ(form.codeField.text(), "AB1CD");  // upper-cased by KeyPress, cut at MaxLength 5
    EXPECT_EQ(code->text(), "AB1CD");
    EXPECT_EQ(code->cursorPosition(), 5);

    // Home, Right, then Shift+Right select the second character, B, in both the model and the
    // widget.
    QTest::keyClick(code, Qt::Key_Home);
    QTest::keyClick(code, Qt::Key_Right);
    QTest::keyClick(code, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(form.codeField.selectedText(), "B");
    EXPECT_EQ(code->selectedText(), "B");
    // Backspace removes the selection, leaving A1CD with the caret where B stood, at 1.
    QTest::keyClick(code, Qt::Key_Backspace);
    EXPECT_EQ(form.codeField.text(), "A1CD");
    EXPECT_EQ(code->text(), "A1CD");
    EXPECT_EQ(code->cursorPosition(), 1);
    EXPECT_GT(idleCalls, 0);
}

// The password shows the field's own mask character, one per character typed, not the
// desktop's dot.
TEST_F(QtUiTest, APasswordFieldShowsItsMaskCharacterForEachCharacter) {
    // Set before showing, so the widget is created with the mask.
    form.nameField.passwordChar = U'*';
    showSample();
    QLineEdit* name = edit(form.nameField);
    // Tab from the code field makes the name field the model's active control.
    QTest::keyClick(edit(form.codeField), Qt::Key_Tab);
    ASSERT_EQ(form.activeControl(), &form.nameField);
    QTest::keyClicks(name, "tulip");
    EXPECT_EQ(form.nameField.text(), "tulip");
    EXPECT_EQ(name->echoMode(), QLineEdit::Password);
    // Five characters typed, five asterisks shown.
    EXPECT_EQ(name->displayText(), "*****");
    EXPECT_EQ(edit(form.codeField)->displayText(), edit(form.codeField)->text())
        << "other fields show their text";
}

// A colour value is 0x00BBGGRR; on a dark colour the text turns white, enabled or not.
TEST_F(QtUiTest, AFieldsBackColourReachesItsWidget) {
    // In 0x00BBGGRR, 0x00C00000 is blue C0 with red and green 0, hence QColor(0, 0, 0xC0).
    form.nameField.backColor = 0x00C00000;
    // Disabled, so both the Disabled and the Active palette groups are checked.
    form.nameField.enabled = false;
    showSample();
    const QPalette palette = edit(form.nameField)->palette();
    EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::Base), QColor(0, 0, 0xC0));
    EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::Text), QColor(Qt::white));
    EXPECT_EQ(palette.color(QPalette::Active, QPalette::Base), QColor(0, 0, 0xC0));
    EXPECT_NE(edit(form.codeField)->palette().color(QPalette::Active, QPalette::Base), QColor(0, 0, 0xC0))
        << "a field without a colour keeps the desktop's";
}

TEST_F(QtUiTest, TabMovesBothFocusesAndALostFocusMessageKeepsTheField) {
    showSample();
    EXPECT_EQ(QApplication::focusWidget(), edit(form.codeField));

    QTest::keyClick(edit(form.codeField), Qt::Key_Tab);
    EXPECT_EQ(form.activeControl(), &form.nameField);
    EXPECT_EQ(QApplication::focusWidget(), edit(form.nameField));

    // The answer is queued before the Tab that raises the box, because that Tab blocks inside the
    // box's loop until the box is answered.
    SeenBox seen;
    onNextBox(seen, pressOk);
    QTest::keyClick(edit(form.nameField), Qt::Key_Tab);
    EXPECT_EQ(seen.count, 1);
    EXPECT_EQ(seen.title, "Check");
    EXPECT_EQ(seen.text, "Name is required");
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    // Focus can only be checked once the form's window is active again after the box.
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == ui.windowOf(form); }));
    EXPECT_EQ(form.activeControl(), &form.nameField);
    EXPECT_EQ(QApplication::focusWidget(), edit(form.nameField));
    // The window's return from the box is no new activation of the form.
    QApplication::processEvents();
    // Still only the one activation from showSample.
    EXPECT_EQ(form.activations, 1);

    // With text in the name field the check passes, so Tab goes on to the OK button.
    QTest::keyClicks(edit(form.nameField), "x");
    QTest::keyClick(edit(form.nameField), Qt::Key_Tab);
    EXPECT_EQ(form.activeControl(), &form.okButton);
    EXPECT_EQ(QApplication::focusWidget(), ui.widgetOf(form.okButton));
    // Shift+Tab back into the filled field raises no box, so seen.count stays 1.
    QTest::keyClick(ui.widgetOf(form.okButton), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(form.activeControl(), &form.nameField);
    EXPECT_EQ(QApplication::focusWidget(), edit(form.nameField));
    EXPECT_EQ(seen.count, 1);
}

TEST_F(QtUiTest, ButtonsRunTheirClickAndTheWidgetsFollowTheCaptions) {
    form.nameField.setText("x");
    showSample();
    auto* ok = qobject_cast<QPushButton*>(ui.widgetOf(form.okButton));
    auto* status = qobject_cast<QLabel*>(ui.widgetOf(form.statusLabel));

    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(form.okClicks, 1);
    EXPECT_EQ(form.activeControl(), &form.okButton);
    EXPECT_EQ(QApplication::focusWidget(), ok);
    EXPECT_EQ(status->text(), "Saved 1");
    // The click handler changes the button's caption; the widget keeps the & as Qt's access-key
    // marker.
    EXPECT_EQ(ok->text(), "&Again");

    // Return on the focused button clicks it again.
    QTest::keyClick(ok, Qt::Key_Return);
    EXPECT_EQ(form.okClicks, 2);
    EXPECT_EQ(status->text(), "Saved 2");

    // A label shows its access-key marker as Qt would with a buddy: not as a character.
    EXPECT_EQ(qobject_cast<QLabel*>(ui.widgetOf(form.codeLabel))->text(), "Code:");
    EXPECT_EQ(ui.windowOf(form)->windowTitle(), "Sample");
    form.caption = "Renamed";
    // Model changes reach the widgets on a dispatch, and an empty one is enough to carry the new
    // caption to the title.
    ui.dispatch([] {});
    EXPECT_EQ(ui.windowOf(form)->windowTitle(), "Renamed");
}

TEST_F(QtUiTest, OptionsAreCheckedByTheModelAndLiveInTheirFrame) {
    showSample();
    auto* a = qobject_cast<QRadioButton*>(ui.widgetOf(form.optionA));
    auto* b = qobject_cast<QRadioButton*>(ui.widgetOf(form.optionB));
    ASSERT_EQ(b->parentWidget(), ui.widgetOf(form.kindFrame));
    EXPECT_EQ(b->geometry(), QRect(16, 48, 120, 20));  // twips / 15, relative to the frame
    EXPECT_EQ(ui.windowOf(form)->size(), QSize(360, 240));
    EXPECT_TRUE(a->isChecked());

    // Clicking a checked option twice would uncheck a free-standing Qt radio button.
    for (int i = 0; i < 2; ++i) {
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_TRUE(form.optionB.value());
        EXPECT_FALSE(form.optionA.value());
        EXPECT_TRUE(b->isChecked());
        EXPECT_FALSE(a->isChecked());
    }
    EXPECT_EQ(form.activeControl(), &form.optionB);

    // Disabling the frame in the model disables its widget and the options inside after the next
    // dispatch, so a click then changes nothing.
    form.kindFrame.enabled = false;
    ui.dispatch([] {});
    EXPECT_FALSE(a->isEnabled());
    EXPECT_FALSE(ui.widgetOf(form.kindFrame)->isEnabled());
    QTest::mouseClick(a, Qt::LeftButton);
    EXPECT_FALSE(form.optionA.value());
}

TEST_F(QtUiTest, TheCloseBoxAsksTheModel) {
    showSample();
    QPointer<QWidget> window = ui.windowOf(form);

    // With refuseClose set, the model turns the close down, and the form stays loaded with its
    // window shown.
    form.refuseClose = true;
    window->close();
    EXPECT_EQ(form.closeRequests, 1);
    EXPECT_TRUE(form.isLoaded());
    EXPECT_EQ(ui.windowOf(form), window.data());
    EXPECT_TRUE(window->isVisible());

    form.refuseClose = false;
    window->close();
    EXPECT_EQ(form.closeRequests, 2);
    EXPECT_FALSE(form.isLoaded());
    EXPECT_EQ(ui.windowOf(form), nullptr);
    // The window is destroyed later through DeferredDelete; flushing those events lets the
    // QPointer see it gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

// One row of MessageBoxesAnswerByKey: the buttons asked for, the key pressed in the box, and the
// answer msgBox must return.
struct BoxCase {
    forms::Buttons buttons;
    Qt::Key key;
    forms::Answer answer;
};

TEST_F(QtUiTest, MessageBoxesAnswerByKey) {
    const BoxCase cases[] = {
        {forms::Buttons::OK, Qt::Key_Escape, forms::Answer::OK},
        {forms::Buttons::OK, Qt::Key_Return, forms::Answer::OK},
        {forms::Buttons::YesNo, Qt::Key_Escape, forms::Answer::No},
        {forms::Buttons::YesNo, Qt::Key_Return, forms::Answer::Yes},
        {forms::Buttons::OKCancel, Qt::Key_Escape, forms::Answer::Cancel},
        {forms::Buttons::OKCancel, Qt::Key_Return, forms::Answer::OK},
        // a question whose Yes destroys work: Enter keeps it, N and Esc say No, only Y says Yes
        {forms::Buttons::YesNoDefaultNo, Qt::Key_Return, forms::Answer::No},
        {forms::Buttons::YesNoDefaultNo, Qt::Key_Escape, forms::Answer::No},
        {forms::Buttons::YesNoDefaultNo, Qt::Key_N, forms::Answer::No},
        {forms::Buttons::YesNoDefaultNo, Qt::Key_Y, forms::Answer::Yes},
    };
    for (const BoxCase& c : cases) {
        SeenBox seen;
        // Queued before msgBox, which blocks in the box's loop until the key closes it.
        onNextBox(seen, [&c](QMessageBox* box) { QTest::keyClick(box, c.key); });
        // CRLF and a lone CR must both become a plain newline in the box's text.
        forms::Answer answer = ui.msgBox("Line one\r\nline two\rthree", c.buttons, forms::Icon::Question);
        EXPECT_EQ(answer, c.answer) << static_cast<int>(c.buttons) << " key " << c.key;
        EXPECT_EQ(seen.count, 1);
        EXPECT_EQ(seen.text, "Line one\nline two\nthree");
        EXPECT_EQ(seen.title, forms::kAppTitle);
        EXPECT_EQ(seen.icon, QMessageBox::Question);
    }
}

TEST_F(QtUiTest, AnErrorInAHandlerIsShownAndTheProgramGoesOn) {
    showSample();
    // The handler throws, and QtUi must show the message in a Critical box and keep the program
    // and the form running.
    form.endButton.Click = [] { throw std::runtime_error("Disk not ready"); };
    SeenBox seen;
    onNextBox(seen, pressOk);
    QTest::mouseClick(ui.widgetOf(form.endButton), Qt::LeftButton);
    EXPECT_EQ(seen.count, 1);
    EXPECT_EQ(seen.text, "Disk not ready");
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_FALSE(ui.ending());
    EXPECT_NE(ui.windowOf(form), nullptr);
    EXPECT_EQ(form.activeControl(), &form.endButton);
}

TEST_F(QtUiTest, FormActivateRunsOncePerActivation) {
    SampleForm other(ui, "otherForm");
    SampleForm child(ui, "childForm");
    // Unloading the child ends its modal loop, so showModal returns and `returned` is set.
    child.okButton.Click = [&child] { child.unload(); };
    bool returned = false;
    form.endButton.Click = [&] {
        child.showModal();
        returned = true;
    };

    // Both show-time activations come from the platform after the forms ran theirs.
    ui.dispatch([&] {
        form.show();
        other.show();
    });
    ASSERT_TRUE(QTest::qWaitForWindowActive(ui.windowOf(other)));
    QApplication::processEvents();
    EXPECT_EQ(form.activations, 1);
    EXPECT_EQ(other.activations, 1);

    // Bringing the form to the front again counts as its second activation.
    ui.windowOf(form)->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ui.windowOf(form)));
    EXPECT_EQ(form.activations, 2);

    int childActivations = -1;
    // Runs inside the child's modal loop, which starts during the click below; Alt+O reaches the
    // child's OK through its access key and unloads the child.
    QTimer::singleShot(0, context, [&] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(ui.windowOf(child)));
        QApplication::processEvents();
        childActivations = child.activations;
        QTest::keyClick(ui.windowOf(child), Qt::Key_O, Qt::AltModifier);
    });
    // Blocks until the child is unloaded.
    QTest::mouseClick(ui.widgetOf(form.endButton), Qt::LeftButton);
    EXPECT_TRUE(returned);
    EXPECT_EQ(childActivations, 1);
    EXPECT_FALSE(child.isLoaded());
    EXPECT_EQ(ui.windowOf(child), nullptr);
    // The form that opened the modal one is active again, not the other one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(ui.windowOf(form)));
    QApplication::processEvents();
    // Coming back from the child is the form's third activation; `other` stays at one.
    EXPECT_EQ(form.activations, 3);
    EXPECT_EQ(other.activations, 1);
}

TEST_F(QtUiTest, EndingInsideANestedModalFormUnwindsEverything) {
    SampleForm child(ui, "childForm");
    // endProgram is called inside the child's modal loop, so it must unwind both modal loops and
    // ui.run.
    child.endButton.Click = [this] { ui.endProgram(); };
    bool returned = false;
    form.endButton.Click = [&] {
        child.showModal();
        returned = true;
    };
    bool childShown = false;
    QPointer<QWidget> childWindow;
    // The outer timer runs in ui.run's loop and clicks the form's End, which blocks in
    // child.showModal. The inner timer, queued before that click, runs inside the child's loop and
    // clicks the child's End.
    QTimer::singleShot(0, context, [&] {
        QTimer::singleShot(0, context, [&] {
            childWindow = ui.windowOf(child);
            childShown = childWindow != nullptr && childWindow->isVisible();
            QTest::mouseClick(ui.widgetOf(child.endButton), Qt::LeftButton);
        });
        QTest::mouseClick(ui.widgetOf(form.endButton), Qt::LeftButton);
    });

    // run returns 0 once everything has unwound; the line after child.showModal() in the form's
    // handler never runs, so `returned` stays false.
    EXPECT_EQ(ui.run(form), 0);
    EXPECT_TRUE(childShown);
    EXPECT_FALSE(returned);
    EXPECT_TRUE(ui.ending());
    EXPECT_EQ(ui.windowOf(form), nullptr);
    EXPECT_EQ(ui.windowOf(child), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(childWindow.isNull());
    EXPECT_GT(idleCalls, 0);
}

}  // namespace
}  // namespace tav::qt
