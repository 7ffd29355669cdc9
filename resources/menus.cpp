// Menus of the main frame and of the views. At the top level, separators delimit the six
// merge groups File, Edit, Container, Object, Window and Help; a menu without top-level
// separators is grouped by the counts its child frame gives with it.
#include "resources/tables.h"

#include <iterator>

namespace res {
namespace {

constexpr unsigned kPop = kMenuPopup;
constexpr unsigned kSep = kMenuSeparator;
constexpr unsigned kGray = kMenuGrayed;

// Main frame (also the image view's menu): File | - | - | - | - | Window | - | Help.
constexpr MenuEntry kMainMenu[] = {
    {0, 0, "&File", kPop},
    {1, 24331, "&New", 0},
    {1, 24332, "&Open...", 0},
    {1, 24339, "&Close", 0},
    {1, 0, nullptr, kSep},
    {1, 24333, "&Save", kGray},
    {1, 24334, "Save &As...", kGray},
    {1, 0, nullptr, kSep},
    {1, 24340, "Print Pre&view...", kGray},
    {1, 24337, "&Print...", kGray},
    {1, 24338, "P&rint Setup...", kGray},
    {1, 0, nullptr, kSep},
    {1, 24310, "E&xit\tAlt+F4", 0},
    {0, 0, nullptr, kSep},
    {0, 0, nullptr, kSep},
    {0, 0, nullptr, kSep},
    {0, 0, nullptr, kSep},
    {0, 0, "&Window", kPop},
    {1, 24361, "&Cascade", 0},
    {1, 24362, "&Tile", 0},
    {1, 24364, "Arrange &Icons", 0},
    {1, 24365, "C&lose All", 0},
    {0, 0, nullptr, kSep},
    {0, 0, "&Help", kPop},
    {1, 2001, "&Contents", 0},
    {1, 2002, "&Using help", 0},
    {1, 0, nullptr, kSep},
    {1, 2009, "&About...", 0},
};

// Script edit view: - | Edit, Search | - | Render | - | -, so Edit and Search form the Edit
// group and Render the Container group.
constexpr MenuEntry kScriptViewMenu[] = {
    {0, 0, nullptr, kSep},
    {0, 0, "&Edit", kPop},
    {1, 24321, "&Undo\tCtrl+Z", 0},
    {1, 0, nullptr, kSep},
    {1, 24322, "&Cut\tCtrl+X", 0},
    {1, 24323, "C&opy\tCtrl+C", 0},
    {1, 24324, "&Paste\tCtrl+V", 0},
    {1, 24325, "&Delete\tDel", 0},
    {1, 24326, "C&lear All\tCtrl+Del", 0},
    {0, 0, "&Search", kPop},
    {1, 24351, "&Find...", 0},
    {1, 24352, "&Replace...", 0},
    {1, 24353, "&Next\tF3", 0},
    {1, 0, nullptr, kSep},
    {1, 300, "&Go to Line...\tCtrl+G", 0},
    {0, 0, nullptr, kSep},
    {0, 0, "&Render", kPop},
    {1, 23, "&Render with POVRay v2.2...", 0},
    {0, 0, nullptr, kSep},
    {0, 0, nullptr, kSep},
};

// 3D work view: no top-level separators; its child frame puts all four popups in the Edit
// group. The check mark on Select Tool is only the initial look: the view's check
// handlers decide what is shown.
constexpr MenuEntry kWorkViewMenu[] = {
    {0, 0, "&Tools", kPop},
    {1, 9, "&Select Tool", kMenuChecked},
    {1, 8, "&Rotate Tool", 0},
    {1, 7, "&Translate Tool", 0},
    {1, 6, "Si&zer Tool", 0},
    {1, 0, nullptr, kSep},
    {1, 102, "&Object List...", 0},
    {1, 0, nullptr, kSep},
    {1, 0, "&Import", kPop},
    {2, 11, "&DXF...", 0},
    {2, 10, "&OFF...", 0},
    {1, 0, "Export", kPop},
    {2, 101, "&POVRay...", 0},
    {0, 0, "&Modeler", kPop},
    {1, 13, "Raytrace...", 0},
    {1, 14, "&Model", 0},
    {0, 0, "&Objects", kPop},
    {1, 103, "&Add Blob...", 0},
    {1, 104, "&Add Field...", 0},
    {0, 0, "&Options", kPop},
    {1, 15, "&Volume Options...", 0},
    {1, 16, "&Modeler Settings...", 0},
};

} // namespace

const MenuResource kMenuTable[] = {
    {100, kMainMenu, static_cast<int>(std::size(kMainMenu))},
    {32581, kScriptViewMenu, static_cast<int>(std::size(kScriptViewMenu))},
    {32583, kWorkViewMenu, static_cast<int>(std::size(kWorkViewMenu))},
};
const int kMenuTableCount = static_cast<int>(std::size(kMenuTable));

} // namespace res
