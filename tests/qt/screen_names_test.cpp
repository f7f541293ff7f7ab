/*
 * Checks what assistive tools get from real screens shown through the fixture. Every named field,
 * button and list must carry an accessible name, and the screen reader's name must equal it, with
 * a sample of names fixed in full. Windows and controls must report the expected role,
 * focusability, read-only and checked state, and labels must be the buddies of the fields they
 * name. Each screen is unloaded once its checks are done.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <map>
#include <memory>
#include <set>

#include "app/login_screen.h"
#include "app/file_maintenance_menu.h"
#include "billing/source_file_chooser.h"
#include "diskette/receipt_screen.h"
#include "employer/employer_screen.h"
#include "qt/screen_fixture.h"
#include "update/file_update.h"

namespace tav::qt {
namespace {

using ScreenNamesTest = testing::ScreenFixture;

// What a screen reader hears for the widget.
QString spokenName(QWidget* widget) {
    // With no accessibility interface for the widget, an empty string is returned, which then
    // fails the comparison with a non-empty accessibleName.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face != nullptr ? face->text(QAccessible::Name) : QString();
}

TEST_F(ScreenNamesTest, EveryFieldButtonAndListSaysWhatItIs) {
    // Pointers to the common base let five different screen types be walked in one loop, all on
    // the fixture's shared context.
    std::unique_ptr<forms::Form> forms[] = {std::make_unique<app::LoginScreen>(context),
                                            std::make_unique<employer::EmployerScreen>(context),
                                            std::make_unique<diskette::ReceiptScreen>(context),
                                            std::make_unique<update::FileUpdateScreen>(context),
                                            std::make_unique<billing::SourceFileChooser>(context)};
    // A few names in full (screen.control), to show each is its own label's or caption's.
    const std::map<QString, QString> expected = {
        {"LoginScreen.userNameField", "Username"},
        {"LoginScreen.passwordField", "Password"},
        {"LoginScreen.okButton", "Ok"},
        {"EmployerScreen.numberField", "Employer Number"},
        {"EmployerScreen.addressField", "Employer Address"},
        {"EmployerScreen.address2Field", "Employer Address, line 2"},
        {"EmployerScreen.cancelButton", "Cancel"},
        {"ReceiptScreen.sbrAmountField", "SBR/TR Amount"},
        {"ReceiptScreen.employeeCountField", "Number of Employees"},
        {"ReceiptScreen.misclassifiedOption", "Misclassified Payment"},
        {"FileUpdateScreen.korNumberField", "KOR Number"},
        {"FileUpdateScreen.loanDateField", "Date Granted (mmddyy)"},
        {"FileUpdateScreen.totalDueField", "Total Amt Due"},
        {"FileUpdateScreen.remarkDateField", "(mmddyy)"},
        {"FileUpdateScreen.nextButton", "Next Record"},
        {"SourceFileChooser.fileNameField", "File Name"},
        {"SourceFileChooser.fileList", "Files"},
        {"SourceFileChooser.fileTypeList", "Files of Type"},
        {"SourceFileChooser.driveList", "Drives"},
    };
    // Records each expected key that was actually met, so the final loop can report a sample entry
    // whose control was never found.
    std::set<QString> found;
    for (auto& form : forms) {
        QWidget* window = show(*form);
        ASSERT_NE(window, nullptr);
        int named = 0;
        // findChildren searches recursively, so controls inside frames are walked too.
        for (QWidget* w : window->findChildren<QWidget*>()) {
            // Line edits, combo boxes and lists count as fields. Any QAbstractButton, which
            // includes option buttons, counts as a button. Everything else, such as a label or a
            // frame, is skipped.
            bool field =
                qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QListWidget*>(w);
            bool button = qobject_cast<QAbstractButton*>(w) != nullptr;
            // Qt's own helpers (the menu bar's overflow button) are not the screen's.
            if (w->objectName().isEmpty() || w->objectName().startsWith("qt_") || (!field && !button))
                continue;
            ++named;
            EXPECT_FALSE(w->accessibleName().isEmpty())
                << form->name() << "." << w->objectName().toStdString();
            // A drop-down too is named by its label, not by the entry it shows.
            EXPECT_EQ(spokenName(w), w->accessibleName()) << w->objectName().toStdString();
            // The key is the form's name, a dot and the widget's objectName, for example
            // "LoginScreen.okButton", matching the map's keys.
            const QString key = QString::fromStdString(form->name()) + "." + w->objectName();
            if (auto it = expected.find(key); it != expected.end()) {
                EXPECT_EQ(w->accessibleName(), it->second) << w->objectName().toStdString();
                found.insert(it->first);
            }
        }
        // A floor of four named controls per screen catches a walk that skipped a screen's
        // controls, which would otherwise pass every check above vacuously.
        EXPECT_GE(named, 4) << form->name() << ": its fields and buttons were walked";
        ui.dispatch([&form] { form->unload(); });
    }
    // Every entry in the sample must have been matched on one of the screens.
    for (const auto& [object, name] : expected)
        EXPECT_TRUE(found.count(object)) << object.toStdString() << " not found";
}

QAccessibleInterface* faceOf(QWidget* widget) { return QAccessible::queryAccessibleInterface(widget); }

// Each window is announced as a window with the title the clerk reads inside it (its title bar
// keeps its caption); a menu option is a radio button; the controls that take the focus say
// so, and the fields that cannot be typed into say they are read-only.
TEST_F(ScreenNamesTest, AssistiveToolsHearEachWindowsTitleAndEachControlsRole) {
    app::FileMaintenanceMenu menu{context};
    update::FileUpdateScreen update{context};
    billing::SourceFileChooser chooser{context};
    struct WindowCase {
        forms::Form* form;
        QString spoken;  // empty: a screen with no title inside is named by its caption
    };
    // Two screens are announced by a title shown inside them that differs from their caption. The
    // chooser has none and is announced by its caption. In every case the title bar keeps the
    // caption.
    for (WindowCase c : {WindowCase{&menu, "FILE MAINTENANCE"}, WindowCase{&update, "FILE UPDATE"},
                         WindowCase{&chooser, ""}}) {
        SCOPED_TRACE(c.form->name());
        QWidget* window = show(*c.form);
        ASSERT_NE(window, nullptr);
        QAccessibleInterface* face = faceOf(window);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->role(), QAccessible::Window);
        EXPECT_EQ(face->text(QAccessible::Name),
                  c.spoken.isEmpty() ? QString::fromStdString(c.form->caption) : c.spoken);
        EXPECT_EQ(window->windowTitle().toStdString(), c.form->caption);
    }
    // Find opens the KOR-number field for typing.
    ui.dispatch([&update] { update.onFind(); });

    struct ControlCase {
        const forms::Control* control;
        QAccessible::Role role;
        bool focusable;
        bool readOnly;
        QString name;
    };
    // An empty name means the name is not checked, only role and state. The frame is a grouping
    // that takes no focus. The total penalty field is editable text yet read-only.
    const ControlCase controls[] = {
        {&menu.firstOption, QAccessible::RadioButton, true, false, "Copy Billing Records"},
        {&menu.optionsFrame, QAccessible::Grouping, false, false, "FILE MAINTENANCE"},
        {&update.korNumberField, QAccessible::EditableText, true, false, "KOR Number"},
        {&update.totalPenaltyField, QAccessible::EditableText, true, true, "Total Penalty"},
        {&update.findButton, QAccessible::Button, true, false, ""},
        {&chooser.driveList, QAccessible::ComboBox, true, false, "Drives"},
    };
    for (const ControlCase& c : controls) {
        SCOPED_TRACE(c.control->name());
        QAccessibleInterface* face = faceOf(ui.widgetOf(*c.control));
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->role(), c.role);
        // The state flags are bit-fields, so each is converted to bool before it is compared.
        EXPECT_EQ(bool(face->state().focusable), c.focusable);
        EXPECT_EQ(bool(face->state().readOnly), c.readOnly);
        if (!c.name.isEmpty()) {
            EXPECT_EQ(face->text(QAccessible::Name), c.name);
        }
    }
    QAccessibleInterface* option = faceOf(ui.widgetOf(menu.firstOption));
    EXPECT_TRUE(option->state().checkable);
    // The radio button's checked state must follow the model's value, whichever it is.
    EXPECT_EQ(bool(option->state().checked), menu.firstOption.value());
    // The casts give the initializer list a single element type.
    for (forms::Form* f : {static_cast<forms::Form*>(&menu), static_cast<forms::Form*>(&update),
                           static_cast<forms::Form*>(&chooser)})
        ui.dispatch([f] { f->unload(); });
}

// A label that names a field is its buddy; the remark date's label, set later, joins its name.
TEST_F(ScreenNamesTest, LabelsAreTheBuddiesOfTheFieldsTheyName) {
    update::FileUpdateScreen screen{context};
    QWidget* window = show(screen);
    ASSERT_NE(window, nullptr);
    // The remark date field appears twice: both its label and its format label must point to it as
    // buddy.
    const std::pair<const forms::Label*, const forms::TextBox*> pairs[] = {
        {&screen.korNumberLabel, &screen.korNumberField},
        {&screen.amountPaidLabel, &screen.amountPaidField},
        {&screen.totalEmployeesLabel, &screen.totalEmployeesField},
        {&screen.remarkDateLabel, &screen.remarkDateField},
        {&screen.remarkDateFormatLabel, &screen.remarkDateField}};
    for (auto [label, field] : pairs)
        EXPECT_EQ(qobject_cast<QLabel*>(ui.widgetOf(*label))->buddy(), ui.widgetOf(*field)) << label->name();

    // The caption is changed outside a dispatch. The empty dispatch lets the front end apply the
    // change before the name is read. The field's name joins both labels, "Hire Date" and
    // "(mmddyy)".
    screen.remarkDateLabel.caption = "Hire Date";
    ui.dispatch([] {});
    EXPECT_EQ(ui.widgetOf(screen.remarkDateField)->accessibleName(), "Hire Date (mmddyy)");
    screen.addButton.caption = "Commit";
    ui.dispatch([] {});
    EXPECT_EQ(ui.widgetOf(screen.addButton)->accessibleName(), "Commit");
    ui.dispatch([&screen] { screen.unload(); });
}

}  // namespace
}  // namespace tav::qt
