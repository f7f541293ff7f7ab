#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QTest>
#include <cmath>
#include <map>

#include "qt/control_widgets.h"
#include "qt/qt_ui.h"
#include "qt/sample_form.h"
#include "shell/header_band.h"

namespace tav::qt {
namespace {

using testing::SampleForm;

double luminance(QRgb rgb) {
    auto channel = [](int v) {
        double c = v / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

double contrast(QRgb a, QRgb b) {
    double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of the text as it is drawn: the background is the commonest colour inside the
// widget's frame, the text the pixel that stands out most from it.
double drawnContrast(QWidget* widget, QRect area = {}) {
    QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QRect inside = area.isValid() ? area & image.rect() : image.rect().adjusted(3, 3, -3, -3);
    std::map<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) ++counts[image.pixel(x, y)];
    QRgb background = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                          return a.second < b.second;
                      })->first;
    double best = 1.0;
    for (const auto& [rgb, n] : counts) best = std::max(best, contrast(rgb, background));
    return best;
}

class WidgetLookTest : public ::testing::Test {
  protected:
    void show(forms::Form& f) {
        ui.dispatch([&f] { f.show(); });
        ASSERT_NE(ui.windowOf(f), nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ui.windowOf(f)));
    }
    QLineEdit* edit(const forms::Control& c) const { return qobject_cast<QLineEdit*>(ui.widgetOf(c)); }

    QtUi ui;
    SampleForm form{ui};
};

// A disabled field or label only shows data and must stay legible (4.5:1 at least); a
// disabled button or option does nothing and looks greyed.
TEST_F(WidgetLookTest, DisabledDataStaysLegibleWhileDisabledButtonsGreyOut) {
    form.nameField.setText("WWW 123,456.78 WWWWWWWWWWWWWWWWWWWW");
    form.nameField.enabled = false;
    form.nameField.locked = true;
    form.statusLabel.container = &form.kindFrame;
    form.statusLabel.move(240, 1000, 2000, 255);
    form.statusLabel.caption = "Total Penalty :";
    form.kindFrame.enabled = false;
    form.endButton.enabled = false;
    show(form);

    struct Case {
        const forms::Control* control;
        bool legible;
    };
    for (const Case& c : {Case{&form.nameField, true}, Case{&form.statusLabel, true},
                          Case{&form.endButton, false}, Case{&form.optionB, false}}) {
        QWidget* widget = ui.widgetOf(*c.control);
        ASSERT_FALSE(widget->isEnabled()) << c.control->name();
        double ratio = drawnContrast(widget);
        if (c.legible)
            EXPECT_GE(ratio, 4.5) << c.control->name();
        else
            EXPECT_LT(ratio, 4.5) << c.control->name();
    }

    EXPECT_EQ(edit(form.nameField)->cursorPosition(), 0) << "a field not being edited shows its start";

    // Still locked: a click gives it no focus and typing reaches another field, not it.
    QTest::mouseClick(edit(form.nameField), Qt::LeftButton);
    EXPECT_EQ(form.activeControl(), &form.codeField);
    QTest::keyClicks(QApplication::focusWidget(), "zz");
    EXPECT_EQ(form.nameField.text(), "WWW 123,456.78 WWWWWWWWWWWWWWWWWWWW");
}

// Selected text in a field and a selected row in a list read at 4.5:1 at least.
TEST_F(WidgetLookTest, SelectedTextAndRowsAreLegible) {
    forms::ListBox list{form, "fileList"};
    list.move(2700, 1700, 2400, 900);
    for (const char* name : {"BILLING.TXT", "WWWWWWWW.TXT", "OTHER.TXT"}) list.addItem(name);
    list.setListIndex(1);
    form.nameField.setText("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
    show(form);
    ui.dispatch([this] {
        form.nameField.setFocus();
        form.nameField.selectAll();
    });
    QLineEdit* field = edit(form.nameField);
    ASSERT_TRUE(field->hasSelectedText());
    auto* rows = qobject_cast<QListWidget*>(ui.widgetOf(list));
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->currentRow(), 1);
    const QRect selectedRow = rows->visualItemRect(rows->item(1)).translated(rows->viewport()->pos());

    // The middle of the field is all selection: its commonest colour is the selection's.
    EXPECT_GE(drawnContrast(field, field->rect().adjusted(6, 4, -6, -4)), 4.5) << "selected text";
    EXPECT_GE(drawnContrast(rows, selectedRow.adjusted(2, 1, -2, -1)), 4.5) << "selected row";
    // The list is not the focused control: its row is drawn as a window's unfocused selection.
    EXPECT_NE(QApplication::focusWidget(), rows);
}

// Where a field selects its text when it gets the focus or is clicked, a click leaves it
// selected, so typing replaces it; elsewhere a click puts the caret where it fell.
TEST_F(WidgetLookTest, AClickSelectsWhereTheFieldSelectsOnFocusOrClick) {
    enum class Selects { OnFocus, OnClick, Never };
    struct Case {
        Selects selects;
        bool focusedBefore;
        bool wholeTextSelected;
    };
    const Case cases[] = {{Selects::OnFocus, false, true},
                          {Selects::OnFocus, true, false},
                          {Selects::OnClick, true, true},
                          {Selects::OnClick, false, true},
                          {Selects::Never, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.selects) * 10 + c.focusedBefore);
        SampleForm f{ui, "clickForm"};
        f.nameField.setText("0.00");
        if (c.selects == Selects::OnFocus) f.nameField.GotFocus = [&f] { f.nameField.selectAll(); };
        if (c.selects == Selects::OnClick) f.nameField.Click = [&f] { f.nameField.selectAll(); };
        show(f);
        QLineEdit* name = edit(f.nameField);
        if (c.focusedBefore) {
            ui.dispatch([&f] {
                f.nameField.setFocus();
                f.nameField.select(0, 0);
            });
        }
        ASSERT_EQ(f.activeControl() == &f.nameField, c.focusedBefore);

        // Press, a shake of the hand without moving a character, release.
        QPoint at(name->width() - 12, name->height() / 2);
        QTest::mousePress(name, Qt::LeftButton, {}, at);
        QMouseEvent shake(QEvent::MouseMove, QPointF(at), name->mapToGlobal(QPointF(at)), Qt::NoButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(name, &shake);
        QTest::mouseRelease(name, Qt::LeftButton, {}, at);

        ASSERT_EQ(f.activeControl(), &f.nameField);
        if (c.wholeTextSelected) {
            EXPECT_EQ(f.nameField.selectedText(), "0.00");
            EXPECT_EQ(name->selectedText(), "0.00");
            QTest::keyClicks(name, "12.5");
            EXPECT_EQ(f.nameField.text(), "12.5");
        } else {
            EXPECT_EQ(f.nameField.selLength(), 0);
            EXPECT_FALSE(name->hasSelectedText());
            EXPECT_EQ(name->cursorPosition(), name->cursorPositionAt(at));
        }
        ui.dispatch([&f] { f.unload(); });
    }
}

// A clicked drag still selects what it passes over.
TEST_F(WidgetLookTest, ADragSelectsThePartItPasses) {
    form.nameField.setText("ABCDEFGH");
    show(form);
    QLineEdit* name = edit(form.nameField);
    ui.dispatch([this] { form.nameField.setFocus(); });
    QPoint from(4, name->height() / 2);
    QPoint to(name->width() - 4, name->height() / 2);
    int start = name->cursorPositionAt(from);
    QTest::mousePress(name, Qt::LeftButton, {}, from);
    QMouseEvent drag(QEvent::MouseMove, QPointF(to), name->mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(name, &drag);
    QTest::mouseRelease(name, Qt::LeftButton, {}, to);
    EXPECT_EQ(form.nameField.selStart(), start);
    EXPECT_EQ(form.nameField.selectedText(), std::string("ABCDEFGH").substr(start));
}

// The band as every menu carries it, on a window as wide as the menus.
class BandForm : public forms::Form {
  public:
    explicit BandForm(forms::Ui& ui) : Form(ui, "bandForm") {
        width = 11340;
        height = 2000;
    }
    shell::HeaderBand header{*this};
};

// Whole: on one line within the width, or wrapped within the box, as the label lays it out.
void expectWhole(QLabel* label, int width) {
    QFontMetrics metrics(label->font());
    QRect wrapped = metrics.boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, label->text());
    bool oneLine = metrics.horizontalAdvance(label->text()) <= width;
    EXPECT_TRUE(oneLine || (wrapped.width() <= width && label->heightForWidth(width) <= label->height()))
        << label->text().toStdString() << " at " << label->font().pointSize() << " pt";
}

TEST_F(WidgetLookTest, TheEmployerNameStepsDownUntilItIsWhole) {
    struct Case {
        std::string name;
        bool keepsItsSize;
    };
    const Case cases[] = {{std::string(30, 'W'), false},
                          {std::string(30, 'M'), false},
                          {"ACME PAYROLL SERVICES LTD WWWW", false},
                          {"ACME", true}};
    for (const Case& c : cases) {
        BandForm band{ui};
        band.header.employerNameLabel.caption = c.name;
        show(band);
        auto* label = qobject_cast<QLabel*>(ui.widgetOf(band.header.employerNameLabel));
        EXPECT_EQ(label->text().toStdString(), c.name);
        EXPECT_EQ(label->width(), twipsToPixels(5800)) << "the box stays as laid out";
        EXPECT_TRUE(label->font().bold());
        expectWhole(label, label->width());
        if (c.keepsItsSize)
            EXPECT_EQ(label->font().pointSize(), 18) << c.name;
        else
            EXPECT_LT(label->font().pointSize(), 18) << c.name;
        ui.dispatch([&band] { band.unload(); });
    }
}

// A label that runs past the window's edge fits the part the window shows.
TEST_F(WidgetLookTest, ALabelPastTheWindowsEdgeFitsWhatIsShown) {
    form.statusLabel.move(4000, 1320, 2400, 255);
    form.statusLabel.caption = "December 13, 2026";
    show(form);
    auto* label = qobject_cast<QLabel*>(ui.widgetOf(form.statusLabel));
    int shown = ui.windowOf(form)->width() - label->x();
    ASSERT_LT(shown, label->width());
    expectWhole(label, shown);

    form.statusLabel.caption = "Dec";
    ui.dispatch([] {});
    EXPECT_EQ(label->font().pointSize(), 8) << "a short text takes the screen's size again";
}

// Without a window manager's frames, a shorter window of the same width would leave the
// header band of the one under it showing above its own.
TEST_F(WidgetLookTest, AWindowAsWideAsTheOneUnderItTakesItsTop) {
    show(form);
    SampleForm shorter{ui, "shorterForm"};
    shorter.height = 2400;
    SampleForm narrower{ui, "narrowerForm"};
    narrower.width = 3000;
    narrower.height = 1200;
    show(shorter);
    QWidget* under = ui.windowOf(form);
    QWidget* over = ui.windowOf(shorter);
    EXPECT_EQ(over->pos(), under->pos());
    show(narrower);
    QWidget* small = ui.windowOf(narrower);
    QPoint offCentre = small->geometry().center() - small->screen()->availableGeometry().center();
    EXPECT_LE(offCentre.manhattanLength(), 4) << "a narrower window stays centred";
    EXPECT_NE(small->y(), under->y());
    ui.dispatch([&] {
        narrower.unload();
        shorter.unload();
    });
}

}  // namespace
}  // namespace tav::qt
