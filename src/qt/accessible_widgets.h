#pragma once

#include <QString>

class QWidget;

namespace tav::forms {
struct ReportPage;
}

namespace tav::qt {

// What assistive tools are told of the front end's own widgets, where Qt's account misleads: an
// option the model checks is a radio button (not the check box Qt calls a non-exclusive one), a
// form's window is a window named by its title, a drop-down is named by its label (not by the
// entry it shows) and the preview's page gives its text. Installed once, by the front end.
void installAccessibleWidgets();

// Marks a widget for the accounts above.
enum class AccessibleKind { Option, FormWindow, DropDown, ReportPages };
void markAccessible(QWidget* widget, AccessibleKind kind);

// A page's text in reading order: line by line from the top, each line from the left.
QString pageReadingText(const forms::ReportPage& page);

}  // namespace tav::qt
