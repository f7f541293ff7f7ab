#include "qt/password_style.h"

#include <QApplication>
#include <QLineEdit>
#include <QProxyStyle>
#include <QVariant>

namespace tav::qt {

namespace {

constexpr const char* kMaskProperty = "tavPasswordMask";

// The line edit asks its style which character hides the password; this style answers with the
// character the field carries, and everything else as the desktop style does.
class PasswordStyle : public QProxyStyle {
  public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_LineEdit_PasswordCharacter && widget != nullptr) {
            const QVariant mask = widget->property(kMaskProperty);
            if (mask.isValid()) return mask.toInt();
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

QStyle* passwordStyle() {
    // Built on first use, once the application and its style exist; it lives as long as they do.
    static auto* style = [] {
        auto* s = new PasswordStyle;
        s->setParent(qApp);
        return s;
    }();
    return style;
}

}  // namespace

void setPasswordMask(QLineEdit* edit, char32_t mask) {
    const QVariant wanted = mask != 0 ? QVariant(static_cast<int>(mask)) : QVariant();
    if (edit->property(kMaskProperty) == wanted) return;
    edit->setProperty(kMaskProperty, wanted);
    // A change of style makes the line edit ask for its password character again.
    edit->setStyle(mask != 0 ? passwordStyle() : nullptr);
}

}  // namespace tav::qt
