#include "qt/control_widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <cmath>

#include "forms/controls.h"
#include "forms/textbox.h"
#include "qt/accessible_widgets.h"
#include "qt/password_style.h"

namespace tav::qt {

QString toQt(const std::string& utf8) { return QString::fromStdString(utf8); }

Qt::Alignment horizontal(forms::Align a) {
    switch (a) {
        case forms::Align::Center:
            return Qt::AlignHCenter;
        case forms::Align::Right:
            return Qt::AlignRight;
        default:
            return Qt::AlignLeft;
    }
}

int twipsToPixels(int twips) { return twips >= 0 ? (twips + 7) / 15 : -((7 - twips) / 15); }

int twipsToPixels(int twips, double scale) {
    return scale == 1.0 ? twipsToPixels(twips) : static_cast<int>(std::lround(twips * scale / 15.0));
}

int toUtf16Index(const QString& text, int codePoints) {
    int i = 0;
    for (int n = 0; n < codePoints && i < text.size(); ++n)
        i += text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    return i;
}

int toCodePointIndex(const QString& text, int utf16) {
    int n = 0;
    for (int i = 0; i < utf16 && i < text.size(); ++n)
        i += text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    return n;
}

namespace {

using forms::ControlKind;

bool isDropDown(const forms::Control& c) {
    return c.kind() == ControlKind::ComboBox ||
           (c.kind() == ControlKind::ListBox && static_cast<const forms::ListBox&>(c).dropDown);
}

// A label shows "&" as the underline of the next letter; without a buddy widget Qt would
// print it, so the marker is dropped and "&&" stays one ampersand.
QString labelText(const std::string& caption) {
    QString in = toQt(caption);
    QString out;
    for (int i = 0; i < in.size(); ++i) {
        if (in[i] == u'&' && i + 1 < in.size()) ++i;
        out += in[i];
    }
    return out;
}

QPixmap drawPicture(QSize size) {
    QPixmap pixmap(size.expandedTo(QSize(1, 1)));
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    int side = std::min(size.width(), size.height()) - 2;
    if (side < 8) return pixmap;
    QRectF body(1, 1, side, side);
    p.setPen(QPen(QColor(20, 30, 60), 1));
    p.setBrush(QColor(40, 70, 140));
    p.drawRoundedRect(body, side * 0.08, side * 0.08);
    p.setBrush(QColor(200, 205, 215));
    p.drawRect(QRectF(1 + side * 0.25, 1, side * 0.5, side * 0.3));
    p.setBrush(QColor(245, 245, 235));
    p.drawRect(QRectF(1 + side * 0.15, 1 + side * 0.5, side * 0.7, side * 0.45));
    return pixmap;
}

void setCaption(QAbstractButton* button, const std::string& caption) {
    QString text = toQt(caption);
    if (button->text() != text) button->setText(text);
}

// The control's font at the window's scale (1 unless the window is shrunk to fit the screen).
QFont modelFont(const forms::Control& c, const QWidget* w, double scale) {
    QFont font = w->font();
    font.setPointSizeF((c.fontSize > 0 ? c.fontSize : 8) * scale);
    font.setBold(c.bold);
    return font;
}

void syncFont(const forms::Control& c, QWidget* w, double scale) {
    QFont font = modelFont(c, w, scale);
    if (w->font() != font) w->setFont(font);
}

constexpr qreal kSmallestFittedSize = 6;

// Whole when it takes one line within the width, or wraps within the box without a word
// wider than the box.
bool textFits(const QFont& font, const QString& text, QSize box) {
    QFontMetrics metrics(font);
    if (metrics.horizontalAdvance(text) <= box.width()) return true;
    QRect wrapped = metrics.boundingRect(QRect(0, 0, box.width(), 1 << 20), Qt::TextWordWrap, text);
    return wrapped.width() <= box.width() && wrapped.height() <= box.height();
}

// A label's text steps its font down until it is whole in the part of its box that the window
// shows (a 30-character employer name in the header band, a date near the window's edge).
void syncLabelFont(const forms::Control& c, QLabel* label, const QString& text, double scale) {
    QFont font = modelFont(c, label, scale);
    QRect box = label->geometry();
    if (QWidget* parent = label->parentWidget()) box &= parent->rect();
    const QString key = QString("%1|%2|%3x%4").arg(text, font.toString()).arg(box.width()).arg(box.height());
    if (label->property("fittedFor").toString() == key) return;
    label->setProperty("fittedFor", key);
    if (!text.isEmpty() && !box.isEmpty())
        while (font.pointSizeF() > kSmallestFittedSize && !textFits(font, text, box.size()))
            font.setPointSizeF(std::max<qreal>(kSmallestFittedSize, font.pointSizeF() - 1));
    if (label->font() != font) label->setFont(font);
}

// The text takes whichever of white and black reads on the colour, enabled or not.
void syncBackColor(const forms::Control& c, QWidget* w) {
    if (!c.backColor) return;
    const std::uint32_t v = *c.backColor;
    const QColor back(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
    QPalette palette = w->palette();
    if (palette.color(QPalette::Disabled, QPalette::Base) == back) return;
    const QColor text = back.lightness() < 128 ? QColor(Qt::white) : QColor(Qt::black);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (QPalette::ColorRole role : {QPalette::Base, QPalette::Window})
            palette.setColor(group, role, back);
        for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText})
            palette.setColor(group, role, text);
    }
    w->setAutoFillBackground(true);
    w->setPalette(palette);
}

// A control that shows data (a locked field, a label, a frame's title, a list) keeps its text
// at full contrast when disabled: the model keeps it out of reach, the clerk still reads it.
// Buttons and options, which then do nothing, grey out; they say so explicitly, so that a
// disabled frame's readable colours do not reach the options inside it.
void setDisabledLook(const forms::Control& c, QWidget* w) {
    const bool greys = c.kind() == ControlKind::Button || c.kind() == ControlKind::OptionButton;
    const QPalette desktop = QApplication::palette(w);
    QPalette palette = w->palette();
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role,
                         desktop.color(greys ? QPalette::Disabled : QPalette::Active, role));
    w->setPalette(palette);
}

void syncItems(const forms::ListBox& list, QWidget* w, ListCache& cache) {
    bool changed = cache.items != list.items;
    if (changed) cache.items = list.items;
    QStringList entries;
    if (changed)
        for (const std::string& item : list.items) entries << toQt(item);
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        if (changed) {
            combo->clear();
            combo->addItems(entries);
        }
        if (combo->currentIndex() != list.listIndex()) combo->setCurrentIndex(list.listIndex());
    } else if (auto* view = qobject_cast<QListWidget*>(w)) {
        if (changed) {
            view->clear();
            view->addItems(entries);
        }
        if (view->currentRow() != list.listIndex()) view->setCurrentRow(list.listIndex());
    }
}

void syncTextBox(const forms::TextBox& tb, QLineEdit* edit) {
    QString text = toQt(tb.text());
    // The widget never edits itself, so its limit must never cut what the model holds.
    int limit = tb.maxLength > 0 ? std::max<int>(tb.maxLength, text.size()) : 32767;
    if (edit->maxLength() != limit) edit->setMaxLength(limit);
    if (edit->text() != text) {
        edit->setText(text);
        // A field not being edited shows the start of its text, as it is read; the focused one
        // gets the model's caret afterwards.
        edit->setCursorPosition(0);
    }
    // A field the clerk cannot type into (locked, or disabled like the summary totals) is read-only
    // to assistive tools too.
    const bool readOnly = tb.locked || !tb.isEnabled();
    if (edit->isReadOnly() != readOnly) edit->setReadOnly(readOnly);
    setPasswordMask(edit, tb.passwordChar);
    QLineEdit::EchoMode echo = tb.passwordChar != 0 ? QLineEdit::Password : QLineEdit::Normal;
    if (edit->echoMode() != echo) edit->setEchoMode(echo);
    Qt::Alignment align = horizontal(tb.alignment) | Qt::AlignVCenter;
    if (edit->alignment() != align) edit->setAlignment(align);
}

}  // namespace

QWidget* createControlWidget(const forms::Control& c, QWidget* parent) {
    QWidget* w = nullptr;
    switch (c.kind()) {
        case ControlKind::Label: {
            auto* label = new QLabel(parent);
            label->setTextFormat(Qt::PlainText);
            label->setWordWrap(true);
            w = label;
            break;
        }
        case ControlKind::TextBox: {
            auto* edit = new QLineEdit(parent);
            // Its menu is the window's, on the model's clipboard edits.
            edit->setContextMenuPolicy(Qt::DefaultContextMenu);
            edit->setAcceptDrops(false);
            edit->setDragEnabled(false);
            w = edit;
            break;
        }
        case ControlKind::Button: {
            auto* button = new QPushButton(parent);
            button->setAutoDefault(false);
            w = button;
            break;
        }
        case ControlKind::OptionButton: {
            auto* option = new QRadioButton(parent);
            // The model decides which option is on; assistive tools still hear a radio button.
            option->setAutoExclusive(false);
            markAccessible(option, AccessibleKind::Option);
            w = option;
            break;
        }
        case ControlKind::Frame:
            w = new QGroupBox(parent);
            break;
        case ControlKind::ComboBox:
        case ControlKind::ListBox:
            if (isDropDown(c)) {
                w = new QComboBox(parent);
                markAccessible(w, AccessibleKind::DropDown);
            } else {
                auto* view = new QListWidget(parent);
                view->setSelectionMode(QAbstractItemView::SingleSelection);
                w = view;
            }
            break;
        case ControlKind::Picture:
            w = new QLabel(parent);
            break;
        case ControlKind::Line: {
            auto* line = new QFrame(parent);
            line->setFrameShadow(QFrame::Sunken);
            w = line;
            break;
        }
    }
    w->setObjectName(toQt(c.name()));
    // Focusable as the model's control is, so assistive tools say so; the window's filter keeps
    // every click and key, so Qt never moves the focus on its own.
    w->setFocusPolicy(c.canHaveFocus() ? Qt::StrongFocus : Qt::NoFocus);
    setDisabledLook(c, w);
    return w;
}

void syncControlWidget(const forms::Control& c, QWidget* w, ListCache& cache, double scale) {
    const forms::Geometry& g = c.geometry;
    QRect rect(twipsToPixels(g.left, scale), twipsToPixels(g.top, scale), twipsToPixels(g.width, scale),
               twipsToPixels(g.height, scale));
    if (c.kind() == ControlKind::Line) {
        if (rect.width() >= rect.height())
            rect.setHeight(std::max(rect.height(), 2));
        else
            rect.setWidth(std::max(rect.width(), 2));
    }
    if (w->geometry() != rect) w->setGeometry(rect);
    if (c.kind() != ControlKind::Label) syncFont(c, w, scale);
    syncBackColor(c, w);
    bool enabled = c.isEnabled();
    if (w->testAttribute(Qt::WA_Disabled) == enabled) w->setEnabled(enabled);
    bool visible = c.isVisible();
    if (w->isHidden() == visible) w->setVisible(visible);

    switch (c.kind()) {
        case ControlKind::Label: {
            auto* label = static_cast<QLabel*>(w);
            QString text = labelText(c.caption);
            syncLabelFont(c, label, text, scale);
            if (label->text() != text) label->setText(text);
            // A text stepped down to fit sits in the middle of its box rather than at its top.
            bool stepped = label->font().pointSizeF() < modelFont(c, label, scale).pointSizeF();
            Qt::Alignment align = horizontal(c.alignment) | (stepped ? Qt::AlignVCenter : Qt::AlignTop);
            if (label->alignment() != align) label->setAlignment(align);
            break;
        }
        case ControlKind::TextBox:
            syncTextBox(static_cast<const forms::TextBox&>(c), static_cast<QLineEdit*>(w));
            break;
        case ControlKind::Button:
            setCaption(static_cast<QPushButton*>(w), c.caption);
            break;
        case ControlKind::OptionButton: {
            auto* option = static_cast<QRadioButton*>(w);
            setCaption(option, c.caption);
            bool on = static_cast<const forms::OptionButton&>(c).value();
            if (option->isChecked() != on) option->setChecked(on);
            break;
        }
        case ControlKind::Frame: {
            auto* frame = static_cast<QGroupBox*>(w);
            if (frame->title() != toQt(c.caption)) frame->setTitle(toQt(c.caption));
        } break;
        case ControlKind::ComboBox:
        case ControlKind::ListBox:
            syncItems(static_cast<const forms::ListBox&>(c), w, cache);
            break;
        case ControlKind::Picture: {
            auto* picture = static_cast<QLabel*>(w);
            if (picture->pixmap().size() != rect.size()) picture->setPixmap(drawPicture(rect.size()));
            break;
        }
        case ControlKind::Line: {
            auto* line = static_cast<QFrame*>(w);
            QFrame::Shape shape = rect.width() >= rect.height() ? QFrame::HLine : QFrame::VLine;
            if (line->frameShape() != shape) line->setFrameShape(shape);
            break;
        }
    }
}

void syncSelection(const forms::TextBox& tb, QLineEdit* edit) {
    QString text = edit->text();
    int start = toUtf16Index(text, tb.selStart());
    int end = toUtf16Index(text, tb.selStart() + tb.selLength());
    if (start == end) {
        if (edit->hasSelectedText() || edit->cursorPosition() != start) edit->setCursorPosition(start);
    } else if (edit->selectionStart() != start || edit->selectionEnd() != end) {
        edit->setSelection(start, end - start);
    }
}

}  // namespace tav::qt
