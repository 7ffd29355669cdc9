// Dialog templates. Controls are listed in tab order; positions and sizes are in dialog
// units. kDialogGray marks the gray, shaded dialogs whose frames and lines are drawn
// sunken.
#include "resources/tables.h"

#include <iterator>

namespace res {
namespace {

using K = ControlKind;

// Given to the controls a user can reach with the Tab key: buttons, check boxes, combo boxes and
// the list box. Labels, frames and lines pass 0 instead, so the keyboard passes over them. Because
// rows stand in tab order, moving a row that carries this style also changes where the focus goes
// next.
constexpr unsigned kTab = kStyleTabStop;
// Edits get their frame from this border bit, and every Edit row below uses the constant, so a
// change here reaches all of them. Combo boxes start from kTab and add their own drop-down and
// scroll bits, so they do not follow it.
constexpr unsigned kEditStyle = kStyleTabStop | kStyleBorder;
// Shared by seven of the nine templates. The other two spell out their flags: the object list (6)
// because it is a child window with a sizing border and minimize and maximize boxes, and the
// printing dialog (32599) because it wants this same frame, caption and system menu without
// kDialogGray. A bit added here therefore reaches neither of them and has to be added to their
// rows by hand if they need it.
constexpr unsigned kModal = kDialogModalFrame | kDialogCaption | kDialogSysMenu | kDialogGray;
// Every template names this face. Dialog units are by convention derived from the size of the
// dialog's font, so the coordinates in the control tables were laid out with it in mind; after
// changing it, check that the longer labels and check box texts still fit their widths.
constexpr const char* kFont = "MS Sans Serif";

// 2: render settings.
constexpr DialogControl kRenderControls[] = {
    {22, K::ComboBox, "", 40, 20, 76, 84, kTab | kStyleDropDownList | kStyleVScroll, 0},
    {21, K::Edit, "", 28, 36, 32, 12, kEditStyle, 0},
    {20, K::Edit, "", 84, 36, 32, 12, kEditStyle, 0},
    {19, K::ComboBox, "", 64, 76, 52, 104, kTab | kStyleDropDownList | kStyleVScroll, 0},
    {-1, K::VerticalLine, "", 132, 0, 1, 106, 0, 0},
    {1, K::PushButton, "Render", 140, 12, 36, 14, kTab, 0},
    {2, K::PushButton, "Close", 140, 32, 36, 14, kTab, 0},
    {-1, K::GroupFrame, "Resolution", 4, 4, 120, 52, 0, 0},
    {-1, K::GroupFrame, "Quality", 4, 60, 120, 36, 0, 0},
    {-1, K::Label, "Render Quality", 9, 78, 52, 8, 0, 0},
    {-1, K::Label, "W:", 12, 38, 12, 8, 0, 0},
    {-1, K::Label, "H:", 68, 38, 12, 8, 0, 0},
    {-1, K::Label, "Presets", 11, 23, 28, 8, 0, 0},
};

// 330: Go to Line of the script view.
constexpr DialogControl kGoToLineControls[] = {
    {332, K::Label, "&Line number:", 8, 10, 100, 8, 0, 0},
    {331, K::Edit, "", 8, 22, 100, 12, kEditStyle, 0},
    {1, K::DefPushButton, "OK", 120, 8, 44, 14, kTab, 0},
    {2, K::PushButton, "Cancel", 120, 26, 44, 14, kTab, 0},
};

// 3: volume visualization parameters.
constexpr DialogControl kVolumeControls[] = {
    {102, K::Edit, "", 128, 16, 48, 12, kEditStyle, 0},
    {101, K::CheckBox, "Special Case Decomp (Better, More Polygons)", 8, 32, 172, 10, kTab, 0},
    {1, K::PushButton, "OK", 37, 64, 50, 14, kTab, 0},
    {2, K::PushButton, "Cancel", 101, 64, 50, 14, kTab, 0},
    {-1, K::GroupFrame, "", 4, 8, 180, 40, 0, 0},
    {-1, K::HorizontalLine, "", 0, 56, 189, 2, 0, 0},
    {-1, K::Label, "Detail Level (Smaller is Smoother)", 9, 18, 112, 8, 0, 0},
};

// 4: display settings with three presets.
constexpr DialogControl kModelParamsControls[] = {
    {101, K::CheckBox, "Z-Buffer (HSR)", 12, 20, 92, 10, kTab, 0},
    {102, K::CheckBox, "Inner-Polygon Shading", 12, 30, 92, 10, kTab, 0},
    {103, K::CheckBox, "Anti-Alias (Perfect Display)", 12, 40, 100, 10, kTab, 0},
    {104, K::CheckBox, "Wireframe (No Filling)", 12, 50, 92, 10, kTab, 0},
    {105, K::CheckBox, "Backface Cull (HSR)", 12, 60, 92, 10, kTab, 0},
    {109, K::CheckBox, "Auto-Field Tracking", 12, 70, 92, 10, kTab, 0},
    {1, K::PushButton, "OK", 142, 4, 50, 14, kTab, 0},
    {2, K::PushButton, "Cancel", 142, 24, 50, 14, kTab, 0},
    {106, K::PushButton, "Fast Wireframe", 132, 45, 68, 10, kTab, 0},
    {107, K::PushButton, "Standard Solid", 132, 57, 68, 10, kTab, 0},
    {108, K::PushButton, "High Quality Solid", 132, 69, 68, 10, kTab, 0},
    {-1, K::VerticalLine, "", 126, 0, 1, 89, 0, 0},
    {-1, K::GroupFrame, "Settings", 4, 4, 117, 80, 0, 0},
};

// 5: one field's location, distortion and strength, its colour and whether it carves.
constexpr DialogControl kFieldModifyControls[] = {
    {101, K::Edit, "", 7, 16, 30, 12, kEditStyle, 0},
    {102, K::Edit, "", 39, 16, 30, 12, kEditStyle, 0},
    {103, K::Edit, "", 72, 16, 30, 12, kEditStyle, 0},
    {104, K::Edit, "", 7, 41, 30, 12, kEditStyle, 0},
    {105, K::Edit, "", 39, 41, 30, 12, kEditStyle, 0},
    {106, K::Edit, "", 72, 41, 30, 12, kEditStyle, 0},
    {107, K::Edit, "", 8, 66, 25, 12, kEditStyle, 0},
    {1, K::PushButton, "OK", 40, 64, 28, 14, kTab, 0},
    {2, K::PushButton, "Cancel", 70, 64, 31, 14, kTab, 0},
    {-1, K::GroupFrame, "Centre (X, Y, Z)", 5, 5, 100, 25, 0, 0},
    {-1, K::GroupFrame, "Distortion (X, Y, Z)", 5, 30, 100, 25, 0, 0},
    {-1, K::GroupFrame, "Strength", 5, 55, 30, 25, 0, 0},
    {108, K::PushButton, "C&olour...", 7, 84, 50, 14, kTab, 0},
    {109, K::CheckBox, "&Carve", 62, 86, 40, 10, kTab, 0},
};

// 6: the object list, a child window that fills an MDI child frame.
constexpr DialogControl kObjectViewControls[] = {
    {102, K::PushButton, "Delete", 5, 2, 27, 12, kTab, 0},
    {105, K::PushButton, "Show", 36, 2, 27, 12, kTab, 0},
    {104, K::PushButton, "Attr..", 67, 2, 28, 12, kTab, 0},
    {103, K::PushButton, "Modify..", 99, 2, 31, 12, kTab, 0},
    {101, K::ListBox, "", 5, 18, 163, 110,
     kTab | kStyleBorder | kStyleVScroll | kStyleNotify | kStyleUseTabStops |
         kStyleNoIntegralHeight,
     0},
};

// 22000: the About box.
constexpr DialogControl kAboutControls[] = {
    {1, K::PushButton, "Close", 60, 116, 50, 14, kTab, 0},
    {-1, K::GroupFrame, "", 7, 3, 154, 97, 0, 0},
    {1195, K::BitmapButton, "", 12, 8, 144, 87, 0, 2195},
    {-1, K::CentredLabel, "Copyright (c) 2026 the Pebble Yard developers", 2, 105, 165, 8, 0, 0},
    {-1, K::CentredLabel,
     "Recommended System: 24-bit color display, Pentium w/ 16megs, and Win95/NT", 4, 140, 160, 20,
     0, 0},
    {-1, K::HorizontalLine, "", 2, 134, 165, 2, 0, 0},
};

// 32599: shown while a printout goes to the printer; the printer fills in 101 and 102.
constexpr DialogControl kPrintAbortControls[] = {
    {-1, K::CentredLabel, "Now printing", 0, 8, 160, 8, 0, 0},
    {101, K::CentredLabel, "'%s' on the", 0, 18, 160, 8, 0, 0},
    {102, K::CentredLabel, "%s on %s", 0, 28, 160, 8, 0, 0},
    {2, K::DefPushButton, "Cancel", 55, 46, 50, 14, kTab, 0},
};

// 200: mesh export: the file format and the detail of the exported surface.
constexpr DialogControl kExportMeshControls[] = {
    {101, K::ComboBox, "", 64, 12, 116, 60, kTab | kStyleDropDownList | kStyleVScroll, 0},
    {102, K::Edit, "", 132, 32, 48, 12, kEditStyle, 0},
    {1, K::PushButton, "OK", 37, 78, 50, 14, kTab, 0},
    {2, K::PushButton, "Cancel", 101, 78, 50, 14, kTab, 0},
    {-1, K::Label, "File Format", 9, 14, 52, 8, 0, 0},
    {-1, K::Label, "Detail Level (Smaller is Smoother)", 9, 34, 118, 8, 0, 0},
    {103, K::Label, "", 9, 50, 172, 16, 0, 0},
    {-1, K::HorizontalLine, "", 0, 70, 189, 2, 0, 0},
};

// Takes the array by reference so that its length stays part of T; a plain pointer would not
// compile, since std::size has no form for one. The four rows of kGoToLineControls give 4, and
// adding a row needs no other edit. Nothing ties the result to the array pointer beside it in a
// template, though: a row of kDialogTable must name the same array in both places, or the count
// belongs to another dialog's controls.
template <typename T> constexpr int Count(const T& array) {
    return static_cast<int>(std::size(array));
}

} // namespace

// One row per dialog, found by its first number through FindDialog, which returns the first match,
// so a repeated number would hide the later row. These numbers are separate from command numbers:
// 6 is the object list here and the Sizer Tool among the commands. The two numbers before the
// style bound the controls: in Go to Line, 172 by 46, the Cancel button ends at 120 + 44 = 164
// across and 26 + 14 = 40 down. Enlarge them when a control moves past the edge. Rows only point
// at the control arrays, which live as long as the program.
const DialogTemplate kDialogTable[] = {
    {2, "POVRay v2.2 Renderer", kFont, 8, 182, 106, kModal, kRenderControls,
     Count(kRenderControls)},
    {3, "Volume Visualization Parameters", kFont, 8, 189, 85, kModal, kVolumeControls,
     Count(kVolumeControls)},
    {4, "Modeling Parametes", kFont, 8, 206, 89, kModal, kModelParamsControls,
     Count(kModelParamsControls)},
    {5, "Field Modify", kFont, 8, 107, 104, kModal, kFieldModifyControls,
     Count(kFieldModifyControls)},
    {6, "Object View", kFont, 8, 171, 133,
     kDialogChild | kDialogCaption | kDialogSysMenu | kDialogSizingBorder | kDialogMinMaxBoxes |
         kDialogGray,
     kObjectViewControls, Count(kObjectViewControls)},
    {200, "Export Mesh", kFont, 8, 189, 99, kModal, kExportMeshControls,
     Count(kExportMeshControls)},
    {330, "Go to Line", kFont, 8, 172, 46, kModal, kGoToLineControls, Count(kGoToLineControls)},
    {22000, "Pebble Yard (v1.0a)", kFont, 8, 169, 163, kModal, kAboutControls,
     Count(kAboutControls)},
    {32599, "Printing", kFont, 8, 160, 68, kDialogModalFrame | kDialogCaption | kDialogSysMenu,
     kPrintAbortControls, Count(kPrintAbortControls)},
};
// Computed here, where the array's length is known, because FindDialog works from a pointer and a
// count. The nine rows give 9, and a new row is picked up by itself.
const int kDialogTableCount = static_cast<int>(std::size(kDialogTable));

} // namespace res
