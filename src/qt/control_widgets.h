#pragma once

#include <QString>
#include <Qt>
#include <string>
#include <vector>

class QLineEdit;
class QWidget;

namespace tav::forms {
class Control;
class TextBox;
enum class Align;
}  // namespace tav::forms

namespace tav::qt {

QString toQt(const std::string& utf8);
int twipsToPixels(int twips);
// At a window's scale: below 1 where a window larger than the screen is shrunk to fit it.
int twipsToPixels(int twips, double scale);
Qt::Alignment horizontal(forms::Align alignment);

// The model counts characters (code points), QString counts UTF-16 units.
int toUtf16Index(const QString& text, int codePoints);
int toCodePointIndex(const QString& text, int utf16);

// A widget for a control, with Qt's own focus handling and self-editing switched off.
QWidget* createControlWidget(const forms::Control& control, QWidget* parent);

// What a widget last showed of a list, to rebuild its entries only when they change.
struct ListCache {
    std::vector<std::string> items;
};

// Brings the widget in line with the control, touching only what differs, its box and font at
// the window's scale. The caller blocks the widget's signals.
void syncControlWidget(const forms::Control& control, QWidget* widget, ListCache& cache, double scale = 1.0);

// The model's selection and caret, for the text box that has the focus.
void syncSelection(const forms::TextBox& textBox, QLineEdit* edit);

}  // namespace tav::qt
