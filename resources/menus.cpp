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
    {1, 24331, "&New\tCtrl+N", 0},
    {1, 24332, "&Open...\tCtrl+O", 0},
    {1, 24339, "&Close\tCtrl+W", 0},
    {1, 0, nullptr, kSep},
    {1, 24333, "&Save\tCtrl+S", kGray},
    {1, 24334, "Save &As...\tCtrl+Shift+S", kGray},
    {1, 0, nullptr, kSep},
    {1, 24340, "Print Pre&view...", kGray},
    {1, 24337, "&Print...\tCtrl+P", kGray},
    {1, 24338, "P&rint Setup...", kGray},
    {1, 0, nullptr, kSep},
    {1, 24310, "E&xit\tAlt+F4, Ctrl+Q", 0},
    {0, 0, nullptr, kSep},
    {0, 0, nullptr, kSep},
    {0, 0, nullptr, kSep},
    {0, 0, nullptr, kSep},
    {0, 0, "&Window", kPop},
    {1, 24361, "&Cascade", 0},
    {1, 24362, "&Tile", 0},
    {1, 24364, "Arrange &Icons", 0},
    {1, 24365, "C&lose All", 0},
    {1, 0, nullptr, kSep},
    {1, 24341, "&New Window", 0},
    {0, 0, nullptr, kSep},
    {0, 0, "&Help", kPop},
    {1, 2001, "&Contents\tF1", 0},
    {1, 2002, "&Using help", 0},
    {1, 0, nullptr, kSep},
    {1, 2009, "&About...", 0},
    {1, 2010, "About &Qt...", 0},
};

// Script edit view: - | Edit, Search | - | Render | - | -, so Edit and Search form the Edit
// group and Render the Container group.
constexpr MenuEntry kScriptViewMenu[] = {
    {0, 0, nullptr, kSep},
    {0, 0, "&Edit", kPop},
    {1, 24321, "&Undo\tCtrl+Z", 0},
    {1, 220, "&Redo\tCtrl+Shift+Z", 0},
    {1, 0, nullptr, kSep},
    {1, 24322, "&Cut\tCtrl+X", 0},
    {1, 24323, "C&opy\tCtrl+C", 0},
    {1, 24324, "&Paste\tCtrl+V", 0},
    {1, 24325, "&Delete\tDel", 0},
    {1, 24326, "C&lear All\tCtrl+Del", 0},
    {0, 0, "&Search", kPop},
    {1, 24351, "&Find...\tCtrl+F", 0},
    {1, 24352, "&Replace...\tCtrl+H", 0},
    {1, 24353, "&Next\tF3", 0},
    {1, 0, nullptr, kSep},
    {1, 300, "&Go to Line...\tCtrl+G", 0},
    {0, 0, nullptr, kSep},
    {0, 0, "&Render", kPop},
    {1, 23, "&Render with POVRay v2.2...", 0},
    {0, 0, nullptr, kSep},
    {0, 0, nullptr, kSep},
};

// 3D work view: no top-level separators; its child frame puts all its popups in the Edit
// group. The check mark on Select Tool is only the initial look: the view's check
// handlers decide what is shown.
constexpr MenuEntry kWorkViewMenu[] = {
    {0, 0, "&Edit", kPop},
    {1, 24321, "&Undo\tCtrl+Z", 0},
    {1, 220, "&Redo\tCtrl+Shift+Z", 0},
    {1, 0, nullptr, kSep},
    {1, 224, "&Delete Field\tDel", 0},
    {1, 225, "D&uplicate Field\tCtrl+D", 0},
    {0, 0, "&View", kPop},
    {1, 222, "&Reset View\tHome", 0},
    {1, 223, "&Frame All\tF", 0},
    {0, 0, "&Tools", kPop},
    {1, 9, "&Select Tool\tS", kMenuChecked},
    {1, 8, "&Rotate Tool\tR", 0},
    {1, 7, "&Translate Tool\tT", 0},
    {1, 6, "Si&zer Tool\tZ", 0},
    {1, 0, nullptr, kSep},
    {1, 102, "&Object List...", 0},
    {1, 0, nullptr, kSep},
    {1, 0, "&Import", kPop},
    {2, 11, "&DXF...", 0},
    {2, 10, "&Mesh (OBJ, STL, PLY, OFF, DXF)...", 0},
    {1, 0, "Export", kPop},
    {2, 101, "&POVRay...", 0},
    {2, 200, "&Mesh...", 0},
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

// Image view: - | View, so View joins the Edit group between the frame's File and Window.
constexpr MenuEntry kImageViewMenu[] = {
    {0, 0, nullptr, kSep},
    {0, 0, "&View", kPop},
    {1, 341, "Zoom &In\tCtrl++", 0},
    {1, 342, "Zoom &Out\tCtrl+-", 0},
    {1, 0, nullptr, kSep},
    {1, 343, "&Actual Size (1:1)\tCtrl+0", 0},
    {1, 344, "&Fit to Window\tCtrl+Shift+F", 0},
};

} // namespace

const MenuResource kMenuTable[] = {
    {100, kMainMenu, static_cast<int>(std::size(kMainMenu))},
    {379, kImageViewMenu, static_cast<int>(std::size(kImageViewMenu))},
    {32581, kScriptViewMenu, static_cast<int>(std::size(kScriptViewMenu))},
    {32583, kWorkViewMenu, static_cast<int>(std::size(kWorkViewMenu))},
};
const int kMenuTableCount = static_cast<int>(std::size(kMenuTable));

} // namespace res
