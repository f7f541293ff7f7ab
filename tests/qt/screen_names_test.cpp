#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <map>
#include <memory>
#include <set>

#include "app/login.h"
#include "app/menu_navigation.h"
#include "billing/bill_down.h"
#include "diskette/generation_input.h"
#include "employer/accept_er.h"
#include "platform/registry.h"
#include "qt/qt_ui.h"
#include "shell/screens.h"
#include "store/session.h"
#include "support/fixed_clock.h"
#include "support/temp_folder.h"
#include "update/file_update.h"

namespace tav::qt {
namespace {

// The screens a clerk meets most, shown in the real front end over fresh folders; any
// message their loading shows is answered with Enter.
class ScreenNamesTest : public ::testing::Test {
  protected:
    ScreenNamesTest() {
        session.folders.program = root / "program";
        session.folders.working = root / "working";
        session.folders.diskette = root / "A";
        for (const auto& p : {session.folders.program, session.folders.working, session.folders.diskette})
            std::filesystem::create_directories(p);
        screens.bind(context);
        navigation.bind(context);
        QObject::connect(&answerer, &QTimer::timeout, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                QTest::keyClick(box, Qt::Key_Return);
        });
        answerer.start(10);
    }
    ~ScreenNamesTest() override {
        answerer.stop();
        testing::removeTempFolder(root);
    }

    QWidget* show(forms::Form& form) {
        ui.dispatch([&form] { form.show(); });
        QWidget* window = ui.windowOf(form);
        EXPECT_NE(window, nullptr) << form.name();
        return window;
    }

    std::filesystem::path root = testing::makeTempFolder();
    QTimer answerer;
    QtUi ui;
    store::Session session;
    testing::FixedClock clock{{2026, 12, 7, 9, 5, 0}};
    platform::Registry registry;
    shell::Screens screens;
    app::MenuNavigation navigation;
    shell::Context context{ui, session, clock, registry, screens, navigation};
};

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
            if (qobject_cast<QComboBox*>(w) == nullptr)
                EXPECT_EQ(spokenName(w), w->accessibleName()) << w->objectName().toStdString();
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
