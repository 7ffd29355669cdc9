#pragma once
// Names for the controls of a dialog template that show no text of their own (edit
// fields, lists, drop-downs, picture buttons), taken from the template's layout as a
// sighted user reads it: the label to the left on the same line or just above, else the
// caption of the group frame around the control, else the dialog's caption.

#include "resources/resource_types.h"

#include <functional>
#include <string>
#include <vector>

namespace platform {

struct ControlName {
    std::string name; // empty: the control shows its own text, or needs no name
    int labelIndex;   // the template index of the label that names it, or -1
};

// A template text as the dialog shows it (in the user's language); by default the text
// itself.
using ShownText = std::function<std::string(const char* text)>;

// One entry per control of dialog, in template order, named with the texts as shown.
std::vector<ControlName> NameTemplateControls(const res::DialogTemplate& dialog,
                                              const ShownText& shown = {});

// A label's text as a name: without its mnemonic mark and its closing colon.
std::string LabelAsName(const char* text);

} // namespace platform
