#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "qt/qt_ui.h"
#include "qt/sample_form.h"

namespace tav::qt {
namespace {

using testing::SampleForm;

// A window larger than the screen (every large window at 150% on 1024x768; the test screen is
// 800x600) stands inside the screen, is shrunk to fit it, and scrolls where shrinking to 70% is
// not enough: each control the clerk can reach comes into sight when it takes the focus, and
// every label shows its text whole.
TEST(WindowFit, AWindowLargerThanTheScreenStaysOnItShrunkOrScrolled) {
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* what;
        int width, height;  // twips
        bool scrolls;
    };
    const Case cases[] = {
        {"a little larger: shrunk", room.width() * 15 * 5 / 4, room.height() * 15 * 5 / 4, false},
        {"twice as large: shrunk and scrolled", room.width() * 15 * 2, room.height() * 15 * 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QtUi ui;
        SampleForm form{ui};
        form.width = c.width;
        form.height = c.height;
        // The end button at the far corner, a label beside it.
        form.endButton.move(c.width - 1400, c.height - 500, 1200, 375);
        form.statusLabel.move(c.width - 4200, c.height - 470, 2600, 255);
        form.statusLabel.caption = "TOTAL AMOUNT PAID =";
        ui.dispatch([&form] { form.show(); });
        QWidget* window = ui.windowOf(form);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        EXPECT_TRUE(room.contains(window->frameGeometry()))
            << window->x() << "," << window->y() << " " << window->width() << "x" << window->height();
        auto* scroller = window->findChild<QScrollArea*>();
        ASSERT_NE(scroller, nullptr);
        const bool scrolls = scroller->horizontalScrollBar()->maximum() > 0 ||
                             scroller->verticalScrollBar()->maximum() > 0;
        EXPECT_EQ(scrolls, c.scrolls);
        const QRect view(scroller->viewport()->mapTo(window, QPoint(0, 0)), scroller->viewport()->size());

        for (forms::Control* control : {static_cast<forms::Control*>(&form.codeField),
                                        static_cast<forms::Control*>(&form.endButton),
                                        static_cast<forms::Control*>(&form.nameField)}) {
            ui.dispatch([control] { control->setFocus(); });
            ASSERT_TRUE(control->hasFocus()) << control->name();
            QWidget* widget = ui.widgetOf(*control);
            EXPECT_TRUE(view.contains(QRect(widget->mapTo(window, QPoint(0, 0)), widget->size())))
                << control->name();
        }
        for (forms::Label* label : {&form.codeLabel, &form.statusLabel}) {
            auto* shown = qobject_cast<QLabel*>(ui.widgetOf(*label));
            EXPECT_LE(QFontMetrics(shown->font()).horizontalAdvance(shown->text()), shown->width())
                << label->name() << " whole";
        }
        ui.dispatch([&form] { form.unload(); });
    }
}

}  // namespace
}  // namespace tav::qt
