#pragma once

#include <QString>
#include <vector>

namespace tav::forms {
class Control;
class Form;
}  // namespace tav::forms

namespace tav::qt {

// The labels that name a field or list, left to right: those on its row to its left, up to the
// nearest other control there, in the same frame; failing those, the label just above it;
// failing that too, the labels of the field just above at the same left edge, whose second
// line it is (a second address line).
struct FieldLabels {
    std::vector<const forms::Control*> labels;
    bool continued = false;
};
FieldLabels namingLabels(const forms::Form& form, const forms::Control& field);

// What assistive tools read out for a control: a button's, option's or frame's caption, a
// field's or list's label captions; without the access-key marker and the closing ":".
QString accessibleNameOf(const forms::Control& control, const FieldLabels& naming);

}  // namespace tav::qt
