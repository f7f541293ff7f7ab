#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QMessageBox>
#include <QTimer>

#include "qt/qt_ui.h"

namespace tav::qt {
namespace {

Qt::CursorShape pointer() {
    const QCursor* cursor = QApplication::overrideCursor();
    return cursor != nullptr ? cursor->shape() : Qt::ArrowCursor;
}

// Long work shows the busy pointer until its last scope ends, and a message box asked in the
// middle of it shows the ordinary one.
TEST(BusyCursor, LongWorkShowsTheBusyPointerExceptOverAMessage) {
    QtUi ui;
    ASSERT_EQ(pointer(), Qt::ArrowCursor);
    Qt::CursorShape overMessage = Qt::WaitCursor;
    {
        forms::BusyScope work(ui);
        EXPECT_EQ(pointer(), Qt::WaitCursor);
        {
            forms::BusyScope inner(ui);
            EXPECT_EQ(pointer(), Qt::WaitCursor);
        }
        EXPECT_EQ(pointer(), Qt::WaitCursor) << "the outer work is still running";
        QTimer::singleShot(20, [&] {
            overMessage = pointer();
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->accept();
        });
        ui.msgBox("Replace the loan table with the file?");
        EXPECT_EQ(pointer(), Qt::WaitCursor) << "back to busy once the message is answered";
    }
    EXPECT_EQ(overMessage, Qt::ArrowCursor);
    EXPECT_EQ(pointer(), Qt::ArrowCursor);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "every busy pointer was taken back";
}

// A wait for another copy deep in the work shows the busy pointer at once and gives it back as
// soon as the event loop runs again, that is once the wait is over.
TEST(BusyCursor, AWaitForAnotherCopyShowsTheBusyPointerUntilTheLoopRunsAgain) {
    QtUi ui;
    ASSERT_EQ(pointer(), Qt::ArrowCursor);
    ui.busyUntilIdle();
    EXPECT_EQ(pointer(), Qt::WaitCursor);
    QCoreApplication::processEvents();
    EXPECT_EQ(pointer(), Qt::ArrowCursor);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the busy pointer was taken back";
}

}  // namespace
}  // namespace tav::qt
