/*
 * Drives SampleForm's fields with real key, mouse and context-menu events, and compares both the
 * model and the QLineEdit after each. It covers the clipboard keys, locked and password fields,
 * the right-button menu, focus on a right click and double-click word selection. The fixture shows
 * the form in SetUp. Its helpers either put the code field into a known focused and selected state
 * or open a field's menu and pick an entry by its access key.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <functional>

#include "qt/qt_ui.h"
#include "qt/sample_form.h"

namespace tav::qt {
namespace {

using testing::SampleForm;

class TextEditsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ui.dispatch([this] { form.show(); });
        ASSERT_NE(ui.windowOf(form), nullptr);
        // Waiting until the window is exposed ensures that the simulated clicks and keys reach a
        // visible widget.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ui.windowOf(form)));
    }

    QLineEdit* edit(const forms::Control& c) const { return qobject_cast<QLineEdit*>(ui.widgetOf(c)); }

    // The code field (upper-cased by its KeyPress, five characters at most) focused, holding
    // `text` with `selected` characters from the start selected.
    QLineEdit* codeHolding(const std::string& text, int selected) {
        // Focus, text and selection are set in one dispatch, with the selection last so it applies
        // to the new text.
        ui.dispatch([this, text, selected] {
            form.codeField.setFocus();
            form.codeField.setText(text);
            form.codeField.select(0, selected);
        });
        return edit(form.codeField);
    }

    // Opens the field's menu as a right click does and picks the entry by its access key.
    QStringList pickFromMenu(QLineEdit* field, Qt::Key accessKey) {
        QStringList enabled;
        // The menu opened by the context-menu event runs inside sendEvent, so the entry must be
        // picked by a timer queued beforehand. If no popup is open when the timer fires, nothing
        // is picked or listed.
        QTimer::singleShot(50, [&enabled, accessKey] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr) return;
            for (QAction* a : menu->actions())
                if (!a->isSeparator() && a->isEnabled()) enabled << a->text();
            QTest::keyClick(menu, accessKey);
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), field->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(field, &event);
        return enabled;
    }

    QtUi ui;
    SampleForm form{ui};
};

// Every key of the clipboard reaches the model; a paste goes through the field's KeyPress and
// its length, and a line break copied with the text presses no Enter.
TEST_F(TextEditsTest, ClipboardKeysCopyCutAndPasteThroughTheFieldsRules) {
    struct Case {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char* clipboardBefore;
        const char* fieldAfter;
        const char* clipboardAfter;
    };
    // Each case starts from "AB1" with "AB" selected. A copy leaves the field alone and puts "AB"
    // on the clipboard, and a cut leaves "1". A paste replaces "AB" and goes through KeyPress and
    // the five-character limit: "xy\r\nz-98765" drops the line break, upper-cases to "XYZ-", then
    // stops, because with the "1" after it the field already holds five. The clipboard is never
    // changed by a paste.
    const Case cases[] = {
        {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, "old", "AB1", "AB"},
        {"Ctrl+Insert", Qt::Key_Insert, Qt::ControlModifier, "old", "AB1", "AB"},
        {"Ctrl+X", Qt::Key_X, Qt::ControlModifier, "old", "1", "AB"},
        {"Shift+Delete", Qt::Key_Delete, Qt::ShiftModifier, "old", "1", "AB"},
        {"Ctrl+V", Qt::Key_V, Qt::ControlModifier, "xy\r\nz-98765", "XYZ-1", "xy\r\nz-98765"},
        {"Shift+Insert", Qt::Key_Insert, Qt::ShiftModifier, "q:r", "Q:R1", "q:r"},
    };
    QClipboard* clipboard = QApplication::clipboard();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clipboard->setText(QString::fromLatin1(c.clipboardBefore));
        QLineEdit* field = codeHolding("AB1", 2);
        QTest::keyClick(field, c.key, c.mods);
        EXPECT_EQ(form.codeField.text(), c.fieldAfter);
        EXPECT_EQ(field->text().toStdString(), c.fieldAfter);
        EXPECT_EQ(clipboard->text().toStdString(), c.clipboardAfter);
        // No clipboard key moves the focus off the code field.
        EXPECT_EQ(form.activeControl(), &form.codeField);
    }
}

TEST_F(TextEditsTest, ALockedOrPasswordFieldGivesOnlyWhatItMay) {
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->setText("old");
    ui.dispatch([this] {
        form.nameField.setText("SECRET");
        // The mask is set after the text, so the field holds "SECRET" while showing only stars.
        form.nameField.passwordChar = U'*';
        form.nameField.setFocus();
        form.nameField.selectAll();
    });
    QTest::keyClick(edit(form.nameField), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), "old") << "a password is never copied";
    QTest::keyClick(edit(form.nameField), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(form.nameField.text(), "SECRET");
    EXPECT_EQ(clipboard->text(), "old");

    ui.dispatch([this] {
        // Zero removes the mask. From here the field is locked but shows its text, so a copy may
        // take it while a cut and a paste may not change it.
        form.nameField.passwordChar = 0;
        form.nameField.locked = true;
        form.nameField.selectAll();
    });
    QTest::keyClick(edit(form.nameField), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(form.nameField.text(), "SECRET") << "a locked field is not cut";
    QTest::keyClick(edit(form.nameField), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(form.nameField.text(), "SECRET") << "nor pasted into";
    QTest::keyClick(edit(form.nameField), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), "SECRET") << "but what it shows can be copied";
}

// The right button's menu offers what the field allows now and does it.
TEST_F(TextEditsTest, TheFieldsMenuOffersAndDoesTheEdits) {
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->setText("z9");
    // With nothing selected, the menu offers only Paste and Select All. The access key A picks
    // Select All, which then enables Cut, Copy and Delete for the next opening.
    QLineEdit* field = codeHolding("AB1", 0);
    QStringList offered = pickFromMenu(field, Qt::Key_A);
    EXPECT_EQ(offered, QStringList({"&Paste", "Select &All"}));
    EXPECT_EQ(form.codeField.selectedText(), "AB1");

    offered = pickFromMenu(field, Qt::Key_C);
    EXPECT_EQ(offered, QStringList({"Cu&t", "&Copy", "&Paste", "&Delete", "Select &All"}));
    EXPECT_EQ(clipboard->text(), "AB1");

    clipboard->setText("z9");
    // The paste replaces the whole selection and is upper-cased by KeyPress, so "z9" becomes "Z9".
    pickFromMenu(field, Qt::Key_P);
    EXPECT_EQ(form.codeField.text(), "Z9");

    ui.dispatch([this] { form.codeField.selectAll(); });
    pickFromMenu(field, Qt::Key_D);
    EXPECT_EQ(form.codeField.text(), "");
    EXPECT_EQ(clipboard->text(), "z9") << "Delete leaves the clipboard";
}

// A right click on a field that has not the focus gives it the focus first: the menu's edits
// are that field's.
TEST_F(TextEditsTest, ARightClickOnAnotherFieldFocusesItFirst) {
    // The focus starts elsewhere, so the right click on the name field must move the focus to it
    // before Select All acts on "CRUZ".
    ui.dispatch([this] { form.nameField.setText("CRUZ"); });
    QStringList offered = pickFromMenu(edit(form.nameField), Qt::Key_A);
    EXPECT_EQ(form.activeControl(), &form.nameField);
    EXPECT_EQ(form.nameField.selectedText(), "CRUZ");
    EXPECT_FALSE(offered.isEmpty());
}

TEST_F(TextEditsTest, ADoubleClickSelectsTheWordUnderThePointer) {
    ui.dispatch([this] {
        form.nameField.setText("JUAN DELA CRUZ");
        form.nameField.setFocus();
    });
    QLineEdit* field = edit(form.nameField);
    struct Case {
        int position;  // a character inside the word
        const char* word;
    };
    // Indices counted from zero: 1 is inside "JUAN", 7 is the "L" of "DELA", and 12 is the "U" of
    // "CRUZ".
    for (Case c : {Case{1, "JUAN"}, Case{7, "DELA"}, Case{12, "CRUZ"}}) {
        SCOPED_TRACE(c.word);
        int x = 0;
        while (x < field->width() && field->cursorPositionAt(QPoint(x, field->height() / 2)) < c.position) ++x;
        ASSERT_LT(x, field->width());
        QTest::mouseDClick(field, Qt::LeftButton, {}, QPoint(x, field->height() / 2));
        EXPECT_EQ(form.nameField.selectedText(), c.word);
        EXPECT_EQ(field->selectedText().toStdString(), c.word);
    }
}

}  // namespace
}  // namespace tav::qt
