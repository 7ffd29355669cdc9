/*
 * Works out a name for each edit field, list, combo box and bitmap button of a dialog template
 * from the geometry of its neighbours. NameTemplateControls tries LabelBeside, then LabelAbove,
 * and names the control at once when either finds a label. Controls without a label are collected
 * under the group frame around them and named in a second pass, because GroupFieldNames needs to
 * know how many fields share the caption. What has neither label nor frame takes the dialog's
 * caption. Label and caption texts pass through LabelAsName, and positions are compared in dialog
 * units.
 */
#include "platform/dialog_control_names.h"

#include <algorithm>
#include <cstddef>

namespace platform {

namespace {

using res::ControlKind;
using res::DialogControl;

// Kinds not listed here keep the empty name and the label index -1 that NameTemplateControls
// starts them with.
bool NeedsName(const DialogControl& control) {
    switch (control.kind) {
    case ControlKind::Edit:
    case ControlKind::ListBox:
    case ControlKind::ComboBox:
    case ControlKind::BitmapButton:
        return true;
    default:
        return false;
    }
}

bool IsNamingLabel(const DialogControl& control) {
    return control.kind == ControlKind::Label && control.text != nullptr && control.text[0] != '\0';
}

// Spans that merely touch do not overlap: a label at y 10 with height 8 ends at 18, so it is not
// on the line of a control that starts at y 18.
bool Overlap(int a0, int aSize, int b0, int bSize) {
    return a0 < b0 + bSize && b0 < a0 + aSize;
}

// Dialog units that a label may stand off its control.
constexpr int kLabelSlack = 2;
// Together with kLabelSlack this bounds a label's bottom edge: for a control at y 40, bottoms from
// 34 to 42 qualify.
constexpr int kLabelAboveGap = 6;

int LabelBeside(const res::DialogTemplate& dialog, const DialogControl& control) {
    int best = -1;
    for (int i = 0; i < dialog.count; ++i) {
        const DialogControl& label = dialog.controls[i];
        // The label must start left of the control and may run at most kLabelSlack into it: one at
        // x 10 with width 30 ends at 40, which fits a control at x 38 but not one at x 37.
        if (!IsNamingLabel(label) || label.x >= control.x ||
            label.x + label.cx > control.x + kLabelSlack ||
            !Overlap(label.y, label.cy, control.y, control.cy)) {
            continue;
        }
        // The label that ends furthest right is the nearest; when two end alike, the earlier in
        // the template stays.
        if (best < 0 || label.x + label.cx > dialog.controls[best].x + dialog.controls[best].cx) {
            best = i;
        }
    }
    return best;
}

int LabelAbove(const res::DialogTemplate& dialog, const DialogControl& control) {
    int best = -1;
    for (int i = 0; i < dialog.count; ++i) {
        const DialogControl& label = dialog.controls[i];
        const int bottom = label.y + label.cy;
        if (!IsNamingLabel(label) || bottom > control.y + kLabelSlack ||
            control.y - bottom > kLabelAboveGap ||
            !Overlap(label.x, label.cx, control.x, control.cx)) {
            continue;
        }
        if (best < 0 || bottom > dialog.controls[best].y + dialog.controls[best].cy) {
            best = i;
        }
    }
    return best;
}

bool Inside(const DialogControl& inner, const DialogControl& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.cx <= outer.x + outer.cx &&
           inner.y + inner.cy <= outer.y + outer.cy;
}

// "Centre (X, Y, Z)" names the fields it frames, left to right: "Centre X", ...
std::vector<std::string> GroupFieldNames(const std::string& caption, std::size_t fields) {
    const std::size_t open = caption.rfind('(');
    // A single field skips the splitting and keeps the whole caption. back() is reached only after
    // a bracket was found, so caption is not empty there.
    if (fields > 1 && open != std::string::npos && caption.back() == ')') {
        std::string stem = caption.substr(0, open);
        while (!stem.empty() && stem.back() == ' ') {
            stem.pop_back();
        }
        std::vector<std::string> parts;
        // Leaves out both brackets: in "Centre (X, Y, Z)" open is 7 and the size 16, so the 7
        // characters "X, Y, Z" are taken.
        std::string list = caption.substr(open + 1, caption.size() - open - 2);
        std::size_t start = 0;
        // The last part has no comma after it, so start ends up one past list.size() and the loop
        // stops. An empty part still counts: "X," gives two parts.
        while (start <= list.size()) {
            std::size_t comma = list.find(',', start);
            if (comma == std::string::npos) {
                comma = list.size();
            }
            std::string part = list.substr(start, comma - start);
            part.erase(0, part.find_first_not_of(' '));
            parts.push_back(stem + " " + part);
            start = comma + 1;
        }
        if (parts.size() == fields) {
            return parts;
        }
    }
    // Without a list of matching length the fields are numbered: "Size" over two fields gives
    // "Size 1" and "Size 2".
    std::vector<std::string> same(fields, caption);
    for (std::size_t i = 0; fields > 1 && i < fields; ++i) {
        same[i] += ' ';
        same[i] += std::to_string(i + 1);
    }
    return same;
}

} // namespace

std::string LabelAsName(const char* text) {
    std::string name;
    for (const char* c = text != nullptr ? text : ""; *c != '\0'; ++c) {
        // A doubled mark is a literal ampersand, a single one is dropped: "Fi&nd && go:" becomes
        // "Find & go".
        if (*c == '&' && c[1] == '&') {
            name += '&';
            ++c;
        } else if (*c != '&') {
            name += *c;
        }
    }
    while (!name.empty() && (name.back() == ':' || name.back() == ' ')) {
        name.pop_back();
    }
    return name;
}

std::vector<ControlName> NameTemplateControls(const res::DialogTemplate& dialog,
                                              const ShownText& shown) {
    auto name = [&shown](const char* text) {
        return shown ? LabelAsName(shown(text).c_str()) : LabelAsName(text);
    };
    std::vector<ControlName> names(static_cast<std::size_t>(std::max(dialog.count, 0)),
                                   ControlName{std::string(), -1});
    // Controls left for their group frames, by the frame's index.
    std::vector<std::vector<int>> framed(names.size());
    for (int i = 0; i < dialog.count; ++i) {
        const DialogControl& control = dialog.controls[i];
        if (!NeedsName(control)) {
            continue;
        }
        int label = LabelBeside(dialog, control);
        if (label < 0) {
            label = LabelAbove(dialog, control);
        }
        if (label >= 0) {
            names[i] = {name(dialog.controls[label].text), label};
            continue;
        }
        int frame = -1;
        for (int g = 0; g < dialog.count; ++g) {
            const DialogControl& group = dialog.controls[g];
            if (group.kind == ControlKind::GroupFrame && group.text != nullptr &&
                group.text[0] != '\0' && Inside(control, group)) {
                // The search goes on after a match, so the last fitting frame wins: a frame listed
                // after the one that encloses it keeps its own fields.
                frame = g;
            }
        }
        if (frame >= 0) {
            framed[frame].push_back(i);
        } else {
            names[i] = {name(dialog.caption), -1};
        }
    }
    for (std::size_t g = 0; g < framed.size(); ++g) {
        std::vector<int>& members = framed[g];
        if (members.empty()) {
            continue;
        }
        // Names are handed out by position, so the fields must be in left-to-right order first;
        // fields with equal x keep their template order.
        std::stable_sort(members.begin(), members.end(), [&dialog](int a, int b) {
            return dialog.controls[a].x < dialog.controls[b].x;
        });
        // Only fields without a label of their own are counted. If one of three fields under
        // "Centre (X, Y, Z)" has a label, the two left do not match the list and get the numbered
        // form.
        const std::vector<std::string> fieldNames =
            GroupFieldNames(name(dialog.controls[g].text), members.size());
        for (std::size_t m = 0; m < members.size(); ++m) {
            names[members[m]] = {fieldNames[m], -1};
        }
    }
    return names;
}

} // namespace platform
