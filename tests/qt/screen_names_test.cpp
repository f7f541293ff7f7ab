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

#include "app/login.h"
#include "billing/bill_down.h"
#include "diskette/generation_input.h"
#include "employer/accept_er.h"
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
    std::unique_ptr<forms::Form> forms[] = {
        std::make_unique<app::frmTAVForm>(context), std::make_unique<employer::frmAcceptER>(context),
        std::make_unique<diskette::frmMainMenu>(context), std::make_unique<update::frmFileUpdate>(context),
        std::make_unique<billing::frmBillDown>(context)};
    // A few names in full, to show each is its own label's or caption's.
    const std::map<QString, QString> expected = {
        {"txtUserName", "Username"},
        {"txtPassword", "Password"},
        {"cmdOK", "Ok"},
        {"txtERNum", "Employer Number"},
        {"txtERAddr", "Employer Address"},
        {"txtERAddr2", "Employer Address, line 2"},
        {"Command2", "Cancel"},
        {"txtSBRAmt", "SBR/TR Amount"},
        {"txtNumEE", "Number of Employees"},
        {"radCR", "Misclassified Payment"},
        {"txtKORNo", "KOR Number"},
        {"txtTAVLoanDate", "Date Granted (mmddyy)"},
        {"txtSummGrndTot", "Total Amt Due"},
        {"txtRemDate", "(mmddyy)"},
        {"cmdTAVNextRec", "Next Record"},
        {"txtFileName", "File Name"},
        {"fleListBox", "Files"},
        {"cmbDirec", "Files of Type"},
        {"lstbxDrive", "Drives"},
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
            if (auto it = expected.find(w->objectName()); it != expected.end()) {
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
    update::frmFileUpdate screen{context};
    QWidget* window = show(screen);
    ASSERT_NE(window, nullptr);
    const std::pair<const forms::Label*, const forms::TextBox*> pairs[] = {
        {&screen.lblKORNo, &screen.txtKORNo},
        {&screen.lblAmtPaid, &screen.txtTAVAmtPaid},
        {&screen.lblSummUpdt0, &screen.txtSummEE},
        {&screen.lblRemDate, &screen.txtRemDate},
        {&screen.lblRemDate2, &screen.txtRemDate}};
    for (auto [label, field] : pairs)
        EXPECT_EQ(qobject_cast<QLabel*>(ui.widgetOf(*label))->buddy(), ui.widgetOf(*field)) << label->name();

    screen.lblRemDate.caption = "Hire Date";
    ui.dispatch([] {});
    EXPECT_EQ(ui.widgetOf(screen.txtRemDate)->accessibleName(), "Hire Date (mmddyy)");
    screen.cmdTAVUpdate.caption = "Commit";
    ui.dispatch([] {});
    EXPECT_EQ(ui.widgetOf(screen.cmdTAVUpdate)->accessibleName(), "Commit");
    ui.dispatch([&screen] { screen.unload(); });
}

}  // namespace
}  // namespace tav::qt
