/*
 * Works out accessible names for form controls in the Qt front end from where the controls stand.
 * For text boxes, combo boxes and list boxes, namingLabels picks the labels to the left on the
 * same row, or else the nearest control above. accessibleNameOf joins those labels' captions, and
 * falls back to fixed names for the file, folder and drive lists. Any other control is named by
 * its own caption.
 */
#include "qt/accessible_names.h"

#include <QStringList>
#include <algorithm>

#include "forms/control.h"
#include "forms/dir_list.h"
#include "forms/drive_list.h"
#include "forms/file_list.h"
#include "forms/form.h"
#include "qt/control_widgets.h"

namespace tav::qt {

namespace {

using forms::ControlKind;

// A label's box may start a little right of the field's left edge or overhang it; twips.
constexpr int kSlack = 60;
// How far above a field a label may stand and still name it.
constexpr int kAboveReach = 600;

// Only these three kinds take their name from nearby labels; every other kind speaks its own
// caption.
bool isNamed(const forms::Control& c) {
    return c.kind() == ControlKind::TextBox || c.kind() == ControlKind::ComboBox ||
           c.kind() == ControlKind::ListBox;
}

int right(const forms::Geometry& g) { return g.left + g.width; }
int bottom(const forms::Geometry& g) { return g.top + g.height; }

// Drops each access-key "&" and keeps the character after it, so "&&" gives one "&" and "&Name:"
// gives "Name"; trailing colons are removed after whitespace is tidied.
QString spokenCaption(const std::string& caption) {
    QString in = toQt(caption);
    QString out;
    for (int i = 0; i < in.size(); ++i) {
        // A lone "&" at the very end has nothing after it and is kept.
        if (in[i] == u'&' && i + 1 < in.size()) ++i;
        out += in[i];
    }
    out = out.simplified();
    while (out.endsWith(u':')) out = out.chopped(1).trimmed();
    return out;
}

}  // namespace

FieldLabels namingLabels(const forms::Form& form, const forms::Control& field) {
    FieldLabels naming;
    if (!isNamed(field)) return naming;
    const forms::Geometry& f = field.geometry;
    std::vector<const forms::Control*> row;
    const forms::Control* above = nullptr;
    for (const forms::Control* c : form.controls()) {
        // Only controls in the same container are considered, and frames are never labels.
        if (c == &field || c->container != field.container || c->kind() == ControlKind::Frame) continue;
        const forms::Geometry& g = c->geometry;
        int middle = g.top + g.height / 2;
        // The control's bottom edge must lie from kAboveReach above the field's top to kSlack
        // below it; with the field's top at 1000, that range is 400 to 1060.
        bool justAbove = bottom(g) <= f.top + kSlack && bottom(g) >= f.top - kAboveReach;
        // A row control has its middle within the field's height and ends left of the field, give
        // or take kSlack; with the field's left at 1200, a control from 200 to 1230 qualifies
        // because 1230 ≤ 1260.
        if (middle >= f.top && middle <= bottom(f) && right(g) <= f.left + kSlack && g.left < f.left) {
            row.push_back(c);
        } else if (justAbove && g.left < right(f) && right(g) > f.left) {
            // Only the nearest control above can be its label; a field between takes it.
            if (above == nullptr || bottom(g) > bottom(above->geometry)) above = c;
        }
    }
    // Nearest first, by largest right edge.
    std::sort(row.begin(), row.end(),
              [](auto* a, auto* b) { return right(a->geometry) > right(b->geometry); });
    // Collection stops at the first control that is not a label, so a label beyond another control
    // is not taken; inserting at the front puts the labels back in left-to-right order.
    for (const forms::Control* c : row) {
        if (c->kind() != ControlKind::Label) break;
        naming.labels.insert(naming.labels.begin(), c);
    }
    // Labels on the row win over a control above.
    if (!naming.labels.empty() || above == nullptr) return naming;
    if (above->kind() == ControlKind::Label) {
        naming.labels.push_back(above);
    } else if (above->kind() == ControlKind::TextBox && field.kind() == ControlKind::TextBox &&
               above->geometry.left == f.left) {
        naming.labels = namingLabels(form, *above).labels;
        naming.continued = true;
    }
    return naming;
}

QString accessibleNameOf(const forms::Control& c, const FieldLabels& naming) {
    if (!isNamed(c)) return spokenCaption(c.caption);
    QStringList parts;
    for (const forms::Control* label : naming.labels)
        if (QString part = spokenCaption(label->caption); !part.isEmpty()) parts << part;
    QString name = parts.join(u' ');
    if (naming.continued && !name.isEmpty()) name += QStringLiteral(", line 2");
    // The chooser's lists stand without labels: they say what they list.
    if (name.isEmpty() && dynamic_cast<const forms::FileListBox*>(&c) != nullptr)
        name = QStringLiteral("Files");
    // Each fixed name applies only when no label gave a name.
    if (name.isEmpty() && dynamic_cast<const forms::DirListBox*>(&c) != nullptr)
        name = QStringLiteral("Folders");
    if (name.isEmpty() && dynamic_cast<const forms::DriveListBox*>(&c) != nullptr)
        name = QStringLiteral("Drives");
    return name;
}

}  // namespace tav::qt
