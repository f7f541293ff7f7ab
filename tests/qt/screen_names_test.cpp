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
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face != nullptr ? face->text(QAccessible::Name) : QString();
}

TEST_F(ScreenNamesTest, EveryFieldButtonAndListSaysWhatItIs) {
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
    std::set<QString> found;
    for (auto& form : forms) {
        QWidget* window = show(*form);
        ASSERT_NE(window, nullptr);
        int named = 0;
        for (QWidget* w : window->findChildren<QWidget*>()) {
            bool field =
                qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QListWidget*>(w);
            bool button = qobject_cast<QAbstractButton*>(w) != nullptr;
            // Qt's own helpers (the menu bar's overflow button) are not the screen's.
            if (w->objectName().isEmpty() || w->objectName().startsWith("qt_") || (!field && !button))
                continue;
            ++named;
            EXPECT_FALSE(w->accessibleName().isEmpty())
                << form->name() << "." << w->objectName().toStdString();
            // A drop-down's own interface speaks its current entry instead.
            if (qobject_cast<QComboBox*>(w) == nullptr) {
                EXPECT_EQ(spokenName(w), w->accessibleName()) << w->objectName().toStdString();
            }
            const QString key = QString::fromStdString(form->name()) + "." + w->objectName();
            if (auto it = expected.find(key); it != expected.end()) {
                EXPECT_EQ(w->accessibleName(), it->second) << w->objectName().toStdString();
                found.insert(it->first);
            }
        }
        EXPECT_GE(named, 4) << form->name() << ": its fields and buttons were walked";
        ui.dispatch([&form] { form->unload(); });
    }
    for (const auto& [object, name] : expected)
        EXPECT_TRUE(found.count(object)) << object.toStdString() << " not found";
}

// A label that names a field is its buddy; the remark date's label, set later, joins its name.
TEST_F(ScreenNamesTest, LabelsAreTheBuddiesOfTheFieldsTheyName) {
    update::FileUpdateScreen screen{context};
    QWidget* window = show(screen);
    ASSERT_NE(window, nullptr);
    const std::pair<const forms::Label*, const forms::TextBox*> pairs[] = {
        {&screen.korNumberLabel, &screen.korNumberField},
        {&screen.amountPaidLabel, &screen.amountPaidField},
        {&screen.totalEmployeesLabel, &screen.totalEmployeesField},
        {&screen.remarkDateLabel, &screen.remarkDateField},
        {&screen.remarkDateFormatLabel, &screen.remarkDateField}};
    for (auto [label, field] : pairs)
        EXPECT_EQ(qobject_cast<QLabel*>(ui.widgetOf(*label))->buddy(), ui.widgetOf(*field)) << label->name();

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
