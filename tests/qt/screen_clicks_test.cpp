#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include "diskette/receipt_screen.h"
#include "qt/screen_fixture.h"
#include "store/schema.h"
#include "store/statement.h"
#include "update/file_update.h"

namespace tav::qt {
namespace {

using ScreenClicksTest = testing::ScreenFixture;

// After a search the KOR-number field shows the member's number with its dashes; a click in it
// selects the whole of it, so the next number typed replaces it and Enter finds that member.
TEST_F(ScreenClicksTest, AClickInFileUpdatesKorNumberSelectsItForTheNextNumber) {
    {
        store::Database db = store::openLoanDatabase(session.folders.program);
        for (const char* korno : {"1234567897", "0000000013"})
            db.execute(
                "INSERT INTO tavtrndat (korno, surname, givenname, midinit, loantype, dategranted, "
                "loanamount, "
                "penaltyamount, amountpaid) VALUES (?, 'SANTOS', 'JUAN', 'P', 'S', '03/15/04', 9000, 0, 500)",
                {std::string(korno)});
    }
    update::FileUpdateScreen screen{context};
    ASSERT_NE(show(screen), nullptr);
    ui.dispatch([&screen] { screen.onFind(); });
    auto* kor = qobject_cast<QLineEdit*>(ui.widgetOf(screen.korNumberField));
    QTest::keyClicks(kor, "1234567897");
    QTest::keyClick(kor, Qt::Key_Return);
    ASSERT_EQ(screen.korNumberField.text(), "12-3456789-7");
    ASSERT_NE(screen.activeControl(), &screen.korNumberField) << "the search moves the focus to Find";

    QTest::mouseClick(kor, Qt::LeftButton, {}, QPoint(kor->width() / 2, kor->height() / 2));
    EXPECT_EQ(screen.korNumberField.selectedText(), "12-3456789-7");
    EXPECT_EQ(kor->selectedText(), "12-3456789-7");
    QTest::keyClicks(kor, "0000000013");
    EXPECT_EQ(screen.korNumberField.text(), "0000000013");
    QTest::keyClick(kor, Qt::Key_Return);
    EXPECT_EQ(screen.korNumberField.text(), "00-0000001-3");
    ui.dispatch([&screen] { screen.unload(); });
}

// The receipt's amount selects its "0.00" on focus: clicking it and typing gives the amount typed.
TEST_F(ScreenClicksTest, AClickOnTheReceiptAmountReplacesItsZero) {
    diskette::ReceiptScreen screen{context};
    ASSERT_NE(show(screen), nullptr);
    auto* amount = qobject_cast<QLineEdit*>(ui.widgetOf(screen.sbrAmountField));
    QTest::mouseClick(amount, Qt::LeftButton, {}, QPoint(amount->width() - 10, amount->height() / 2));
    ASSERT_EQ(screen.activeControl(), &screen.sbrAmountField);
    QTest::keyClicks(amount, "12.5");
    EXPECT_EQ(screen.sbrAmountField.text(), "12.5");
    ui.dispatch([&screen] { screen.unload(); });
}

// A KOR number pasted into File Update's field is typed through the field's own rules: ten
// characters while typing, as the keys "12-3456789-7" would give; a number without dashes
// pasted and Enter finds the member.
TEST_F(ScreenClicksTest, APasteIntoTheKorNumberIsTypedThroughTheFieldsRules) {
    {
        store::Database db = store::openLoanDatabase(session.folders.program);
        db.execute(
            "INSERT INTO tavtrndat (korno, surname, givenname, midinit, loantype, dategranted, loanamount, "
            "penaltyamount, amountpaid) VALUES ('1234567897', 'SANTOS', 'JUAN', 'P', 'S', '03/15/04', 9000, "
            "0, 500)");
    }
    update::FileUpdateScreen screen{context};
    ASSERT_NE(show(screen), nullptr);
    ui.dispatch([&screen] { screen.onFind(); });
    auto* kor = qobject_cast<QLineEdit*>(ui.widgetOf(screen.korNumberField));
    QTest::keyClicks(kor, "12-3456789-7");
    const std::string typed = screen.korNumberField.text();
    EXPECT_EQ(typed, "12-3456789");
    for (auto [key, mods] : {std::pair{Qt::Key_V, Qt::ControlModifier}, std::pair{Qt::Key_Insert, Qt::ShiftModifier}}) {
        ui.dispatch([&screen] { screen.korNumberField.setText(""); });
        QApplication::clipboard()->setText("12-3456789-7");
        QTest::keyClick(kor, key, mods);
        EXPECT_EQ(screen.korNumberField.text(), typed);
        EXPECT_EQ(kor->text().toStdString(), typed);
    }
    ui.dispatch([&screen] { screen.korNumberField.setText(""); });
    QApplication::clipboard()->setText("1234567897\n");
    QTest::keyClick(kor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(screen.korNumberField.text(), "1234567897") << "the line break presses no Enter";
    QTest::keyClick(kor, Qt::Key_Return);
    EXPECT_EQ(screen.korNumberField.text(), "12-3456789-7");
    EXPECT_EQ(screen.surnameField.text(), "SANTOS");
    ui.dispatch([&screen] { screen.unload(); });
}

}  // namespace
}  // namespace tav::qt
