#pragma once
// Plain data tables of the program's resources: menus, accelerators, strings and dialog
// templates. The platform layer turns them into Qt objects; nothing here depends on it.
// Pictures (bitmaps, icons, cursors) and help pages are files listed in resources.qrc.

namespace res {

// ---- Menus ----------------------------------------------------------------------
// A menu is a flat list in reading order. level 0 entries are the menu bar's items;
// a popup's items follow it at level + 1.
enum MenuFlags : unsigned {
    kMenuPopup = 1u << 0,     // opens the entries that follow at the next level
    kMenuSeparator = 1u << 1, // a separator line (at level 0: a group delimiter)
    kMenuGrayed = 1u << 2,    // initially grayed
    kMenuChecked = 1u << 3,   // initially checked
};

struct MenuEntry {
    int level;
    int command;      // 0 for popups and separators
    const char* text; // with '&' mnemonics; "\t" separates a shortcut text
    unsigned flags;
};

struct MenuResource {
    int id;
    const MenuEntry* entries;
    int count;
};

// ---- Accelerators -----------------------------------------------------------------
struct AcceleratorEntry {
    const char* keys; // in the portable text form QKeySequence reads, e.g. "Shift+Del"
    int command;
};

struct AcceleratorResource {
    int id;
    const AcceleratorEntry* entries;
    int count;
};

// ---- Strings ----------------------------------------------------------------------
struct StringEntry {
    int id;
    const char* text;
};

// ---- Dialog templates -----------------------------------------------------------
// Positions and sizes are in dialog units (x: 1/4 of the dialog font's average
// character width, y: 1/8 of its height).
enum class ControlKind {
    PushButton,
    DefPushButton,
    Edit,
    CheckBox,
    RadioButton,
    ListBox,
    ComboBox,
    GroupFrame,     // shaded group frame, optional caption
    HorizontalLine, // shaded line
    VerticalLine,   // shaded line
    Label,          // left-aligned static text
    CentredLabel,   // centred static text
    BitmapButton,   // button showing a bitmap resource (bitmap number in bitmapId)
};

enum ControlStyle : unsigned {
    kStyleTabStop = 1u << 0,
    kStyleBorder = 1u << 1,
    kStyleVScroll = 1u << 2,
    kStyleMultiLine = 1u << 3,
    kStyleReadOnly = 1u << 4,
    kStyleDropDownList = 1u << 5, // combo box: list only, no typing
    kStyleDropDown = 1u << 6,     // combo box: editable
    kStyleUseTabStops = 1u << 7,  // list box expands tabs
    kStyleNotify = 1u << 8,
    kStyleNoIntegralHeight = 1u << 9,
    kStyleSort = 1u << 10,
};

struct DialogControl {
    int id; // -1 for controls without an id
    ControlKind kind;
    const char* text;
    int x, y, cx, cy;
    unsigned style;
    int bitmapId; // BitmapButton only, else 0
};

enum DialogStyle : unsigned {
    kDialogModalFrame = 1u << 0,
    kDialogCaption = 1u << 1,
    kDialogSysMenu = 1u << 2,
    kDialogChild = 1u << 3,
    kDialogSizingBorder = 1u << 4,
    kDialogMinMaxBoxes = 1u << 5,
    kDialogGray = 1u << 6, // the gray, shaded look
};

struct DialogTemplate {
    int id;
    const char* caption;
    const char* fontName;
    int fontPointSize;
    int cx, cy;
    unsigned style;
    const DialogControl* controls;
    int count;
};

// ---- Cursors ------------------------------------------------------------------------
struct CursorEntry {
    int id;
    int hotX, hotY; // hot spot in pixels of the 32 x 32 picture
};

// ---- Lookup -------------------------------------------------------------------------
// Each returns null when the resource does not exist.
const MenuResource* FindMenu(int id);
const AcceleratorResource* FindAccelerators(int id);
const char* FindString(int id);
// The short name of a command that has a button ("Find Next").
const char* FindCommandName(int command);
// The text of the first menu item, in any menu, that carries command ("&Next\tF3").
const char* FindMenuItemText(int command);
const DialogTemplate* FindDialog(int id);
const CursorEntry* FindCursor(int id);

// Qt resource paths of the picture files, by number (the file may not exist):
//   ":/bitmaps/<id>.png", ":/icons/<id>.png", ":/cursors/<id>.png", ":/help/<id>.html"
// with ":/help/contents.html" the contents page.

// ---- Translation ------------------------------------------------------------------
// The contexts under which the tables' texts are translated: the platform layer looks
// every shown text up under its table's context, and the build collects the texts for
// the translators under the same names.
inline constexpr const char* kMenuTextContext = "Menu";
inline constexpr const char* kStringTextContext = "String";
inline constexpr const char* kDialogTextContext = "Dialog";
inline constexpr const char* kCommandNameContext = "CommandName";

} // namespace res
