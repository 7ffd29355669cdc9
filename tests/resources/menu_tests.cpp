// Menus and accelerators: every command has its hint, the popups group as the frame's menu
// merging expects, and the initial states and key texts are those the program starts with.
#include "resources/resource_ids.h"
#include "resources/resource_types.h"

#include <QKeySequence>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// The tests that loop over the menus see just these four, so a new menu resource must be added
// here to be covered by them.
const int kAllMenus[] = {res::kMenuMain, res::kMenuScriptView, res::kMenuWorkView,
                         res::kMenuImageView};

// Copies a menu's entries into a vector. A missing menu is recorded as a failure and gives an
// empty vector, so callers' loops simply do not run. ADD_FAILURE is used because the fatal gtest
// checks return without a value and cannot stand in a function that returns one.
std::vector<res::MenuEntry> Entries(int id) {
    const res::MenuResource* menu = res::FindMenu(id);
    if (!menu) {
        ADD_FAILURE() << "menu " << id << " is missing";
        return {};
    }
    return {menu->entries, menu->entries + menu->count};
}

// The top-level popup titles between top-level separators, in group order.
std::vector<std::vector<std::string>> TopLevelGroups(int id) {
    // Starts with one open group, so n separators give n + 1 groups: a menu without separators is
    // a single group, and a separator at the very start leaves the first group empty.
    std::vector<std::vector<std::string>> groups(1);
    for (const res::MenuEntry& e : Entries(id)) {
        // Skips the contents of the popups, so a separator inside a popup does not split the
        // groups.
        if (e.level != 0) {
            continue;
        }
        if (e.flags & res::kMenuSeparator) {
            groups.emplace_back();
        } else {
            groups.back().push_back(e.text);
        }
    }
    return groups;
}

// Raytrace (13) and Model (14) are the only items designed without a hint: the status bar
// shows an empty line for them.
TEST(Menus, EveryCommandButRaytraceAndModelHasAHint) {
    // A set, because the same command may stand in several menus and should count once.
    std::set<int> withoutHint;
    for (int id : kAllMenus) {
        for (const res::MenuEntry& e : Entries(id)) {
            // Separators and popups have command 0 and no hint looked up under their own number.
            if (e.command == 0) {
                continue;
            }
            const char* hint = res::FindString(e.command);
            if (!hint) {
                withoutHint.insert(e.command);
            } else {
                EXPECT_STRNE(hint, "") << "command " << e.command;
            }
        }
    }
    // The exact comparison fails both ways: when another command loses its hint, and when one of
    // these two gains one.
    EXPECT_EQ(withoutHint, (std::set<int>{res::kCmdRaytrace, res::kCmdModel}));
}

// A menu is a flat list in which level gives the depth and a popup's items follow it one level
// deeper. The checks below make sure that such a list can be turned into a tree by reading it once
// from front to back.
TEST(Menus, AreWellFormedTrees) {
    for (int id : kAllMenus) {
        std::vector<res::MenuEntry> entries = Entries(id);
        // Must come before front(), which is undefined on an empty vector.
        ASSERT_FALSE(entries.empty());
        EXPECT_EQ(entries.front().level, 0) << "menu " << id;
        for (size_t i = 0; i < entries.size(); ++i) {
            const res::MenuEntry& e = entries[i];
            const bool separator = (e.flags & res::kMenuSeparator) != 0;
            const bool popup = (e.flags & res::kMenuPopup) != 0;
            SCOPED_TRACE("menu " + std::to_string(id) + " entry " + std::to_string(i));
            EXPECT_FALSE(separator && popup);
            // Null text and the separator flag go together. Other tests here build a std::string
            // from a popup's text and rely on it not being null.
            EXPECT_EQ(separator, e.text == nullptr);
            if (separator || popup) {
                EXPECT_EQ(e.command, 0);
            } else {
                EXPECT_GT(e.command, 0);
                EXPECT_GT(e.level, 0) << "a command directly on the menu bar";
            }
            if (i > 0) {
                const res::MenuEntry& prev = entries[i - 1];
                // Only a popup opens a deeper level. After a popup at level 0 the next entry may
                // be at level 0 or 1; after a command at level 1 it may be at 1 or 0. Going back
                // up several levels at once is allowed.
                const int deepest = prev.level + ((prev.flags & res::kMenuPopup) ? 1 : 0);
                EXPECT_LE(e.level, deepest) << "entry skips a level";
            }
            if (popup) {
                // Fatal because the next line reads the following entry, which would lie past the
                // end of the vector.
                ASSERT_LT(i + 1, entries.size()) << "popup at the end has no items";
                EXPECT_EQ(entries[i + 1].level, e.level + 1) << "empty popup " << e.text;
            }
        }
    }
}

TEST(Menus, TopLevelSeparatorsDelimitTheMergeGroups) {
    using Groups = std::vector<std::vector<std::string>>;
    // File, Edit, Container, Object, Window, Help; groups past the last separator are empty.
    EXPECT_EQ(TopLevelGroups(res::kMenuMain),
              (Groups{{"&File"}, {}, {}, {}, {"&Window"}, {"&Help"}}));
    // Four separators make five groups. The empty first group stands opposite the main menu's
    // &File, so &Edit and &Search fall into the second group and &Render into the third, both of
    // which the main menu leaves empty.
    EXPECT_EQ(TopLevelGroups(res::kMenuScriptView),
              (Groups{{}, {"&Edit", "&Search"}, {"&Render"}, {}, {}}));
    EXPECT_EQ(TopLevelGroups(res::kMenuImageView), (Groups{{}, {"&View"}}));
    // No separators: its child frame groups it by counts.
    EXPECT_EQ(TopLevelGroups(res::kMenuWorkView),
              (Groups{{"&Edit", "&View", "&Tools", "&Modeler", "&Objects", "&Options"}}));
}

// A popup has no command number, so its hint is looked up under the number before its first
// item's. The work view's &View begins with command 222 and therefore uses string 221. Putting
// another command first in a popup changes the hint it shows.
TEST(Menus, PopupHintIsOneBelowItsFirstCommand) {
    struct Case {
        int menu;
        const char* popup;
        int hint; // 0: the popup has no hint string
    };
    const Case cases[] = {
        {res::kMenuMain, "&File", 0},
        {res::kMenuMain, "&Window", 24360},
        {res::kMenuMain, "&Help", 2000},
        {res::kMenuScriptView, "&Edit", 24320},
        {res::kMenuScriptView, "&Search", 24350},
        {res::kMenuScriptView, "&Render", 0},
        {res::kMenuWorkView, "&Edit", 24320},
        {res::kMenuWorkView, "&View", 221},
        {res::kMenuWorkView, "&Tools", 8},
        {res::kMenuWorkView, "&Import", 10},
        {res::kMenuWorkView, "Export", 0},
        {res::kMenuWorkView, "&Modeler", 12},
        {res::kMenuWorkView, "&Objects", 102},
        {res::kMenuWorkView, "&Options", 0},
        {res::kMenuImageView, "&View", 340},
    };
    for (const Case& c : cases) {
        std::vector<res::MenuEntry> entries = Entries(c.menu);
        int firstCommand = -1;
        // Stops one short of the end because the body reads the entry after the popup. The search
        // covers every level, so nested popups are found by title too.
        for (size_t i = 0; i + 1 < entries.size(); ++i) {
            if ((entries[i].flags & res::kMenuPopup) && std::string(entries[i].text) == c.popup) {
                firstCommand = entries[i + 1].command;
            }
        }
        // The value stays -1 if the title is not found, and becomes 0 if the popup opens with a
        // separator or another popup. Neither leads to a usable hint number, so the test ends
        // here.
        ASSERT_GT(firstCommand, 0) << c.popup << " not found or not starting with a command";
        const char* hint = res::FindString(firstCommand - 1);
        if (c.hint == 0) {
            // The message is put together only when the check fails, and then hint is not null, so
            // a null pointer is not streamed.
            EXPECT_EQ(hint, nullptr) << c.popup << " shows \"" << hint << "\"";
        } else {
            // The number is compared as well as the text's presence, since a changed first item
            // could land on some other string that also exists.
            EXPECT_EQ(firstCommand - 1, c.hint) << c.popup;
            EXPECT_NE(hint, nullptr) << c.popup;
        }
    }
}

// Gathers the flags of all the menus into two sets, so a command counts as grayed or checked if it
// is so in at least one menu. The result does not show which menu it came from.
TEST(Menus, InitialGrayedAndCheckedItems) {
    std::set<int> grayed;
    std::set<int> checked;
    for (int id : kAllMenus) {
        for (const res::MenuEntry& e : Entries(id)) {
            if (e.flags & res::kMenuGrayed) {
                grayed.insert(e.command);
            }
            if (e.flags & res::kMenuChecked) {
                checked.insert(e.command);
            }
        }
    }
    EXPECT_EQ(grayed, (std::set<int>{24333, 24334, 24337, 24338, 24340}));
    // Only the select tool, command 9, starts with a check mark.
    EXPECT_EQ(checked, (std::set<int>{9}));
}

// The key shown in a menu is the part of the text after the tab. Because whole texts are compared,
// changing a caption, its mnemonic or its key requires a change here, and equal texts from several
// menus count once.
TEST(Menus, ShortcutTextsFollowATab) {
    std::set<std::string> withShortcut;
    for (int id : kAllMenus) {
        for (const res::MenuEntry& e : Entries(id)) {
            // The null test must come first: separators have no text, and a std::string cannot be
            // built from null.
            if (e.text && std::string(e.text).find('\t') != std::string::npos) {
                withShortcut.insert(e.text);
            }
        }
    }
    // The first line's texts are the program's first keys; Exit shows Ctrl+Q after its own.
    EXPECT_EQ(withShortcut, (std::set<std::string>{"&Undo\tCtrl+Z",
                                                   "&Cut\tCtrl+X",
                                                   "C&opy\tCtrl+C",
                                                   "&Paste\tCtrl+V",
                                                   "&Delete\tDel",
                                                   "C&lear All\tCtrl+Del",
                                                   "&Next\tF3",
                                                   "&Contents\tF1",
                                                   "E&xit\tAlt+F4, Ctrl+Q",
                                                   "&New\tCtrl+N",
                                                   "&Open...\tCtrl+O",
                                                   "&Close\tCtrl+W",
                                                   "&Save\tCtrl+S",
                                                   "Save &As...\tCtrl+Shift+S",
                                                   "&Print...\tCtrl+P",
                                                   "&Redo\tCtrl+Shift+Z",
                                                   "&Find...\tCtrl+F",
                                                   "&Replace...\tCtrl+H",
                                                   "&Delete Field\tDel",
                                                   "D&uplicate Field\tCtrl+D",
                                                   "&Reset View\tHome",
                                                   "&Frame All\tF",
                                                   "&Select Tool\tS",
                                                   "&Rotate Tool\tR",
                                                   "&Translate Tool\tT",
                                                   "Si&zer Tool\tZ",
                                                   "Zoom &In\tCtrl++",
                                                   "Zoom &Out\tCtrl+-",
                                                   "&Actual Size (1:1)\tCtrl+0",
                                                   "&Fit to Window\tCtrl+Shift+F",
                                                   "&Go to Line...\tCtrl+G"}));
}

TEST(Menus, UnknownMenuIsNull) {
    EXPECT_EQ(res::FindMenu(101), nullptr);
    EXPECT_EQ(res::FindAccelerators(32581), nullptr);
}

// Reads each key text of the main table into a QKeySequence and compares it with the expected
// keys, so two spellings of the same key count as equal. Several keys may lead to one command, as
// three do to 341, but one key may not stand in the table twice.
TEST(Accelerators, MainTableKeysParseAndReachTheirCommands) {
    const res::AcceleratorResource* table = res::FindAccelerators(res::kAcceleratorsMain);
    ASSERT_NE(table, nullptr);
    struct Case {
        QKeySequence keys;
        int command;
    };
    // Each key once: a key of the second block never takes one of the first block's.
    const Case expected[] = {
        {QKeySequence(Qt::Key_Delete), 24325},
        {QKeySequence(Qt::SHIFT | Qt::Key_Delete), 24322},
        {QKeySequence(Qt::CTRL | Qt::Key_Insert), 24323},
        {QKeySequence(Qt::SHIFT | Qt::Key_Insert), 24324},
        {QKeySequence(Qt::CTRL | Qt::Key_Delete), 24326},
        {QKeySequence(Qt::ALT | Qt::Key_Backspace), 24321},
        {QKeySequence(Qt::Key_F3), 24353},
        {QKeySequence(Qt::CTRL | Qt::Key_Plus), 341},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Plus), 341},
        {QKeySequence(Qt::CTRL | Qt::Key_Equal), 341},
        {QKeySequence(Qt::CTRL | Qt::Key_Minus), 342},
        {QKeySequence(Qt::CTRL | Qt::Key_0), 343},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F), 344},

        {QKeySequence(Qt::CTRL | Qt::Key_N), 24331},
        {QKeySequence(Qt::CTRL | Qt::Key_O), 24332},
        {QKeySequence(Qt::CTRL | Qt::Key_S), 24333},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), 24334},
        {QKeySequence(Qt::CTRL | Qt::Key_W), 24339},
        {QKeySequence(Qt::CTRL | Qt::Key_Q), 24310},
        {QKeySequence(Qt::CTRL | Qt::Key_Z), 24321},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), 220},
        {QKeySequence(Qt::CTRL | Qt::Key_Y), 220},
        {QKeySequence(Qt::CTRL | Qt::Key_F), 24351},
        {QKeySequence(Qt::CTRL | Qt::Key_H), 24352},
        {QKeySequence(Qt::CTRL | Qt::Key_P), 24337},
        {QKeySequence(Qt::Key_Home), 222},
        {QKeySequence(Qt::Key_F), 223},
        {QKeySequence(Qt::CTRL | Qt::Key_D), 225},
        {QKeySequence(Qt::Key_S), 9},
        {QKeySequence(Qt::Key_R), 8},
        {QKeySequence(Qt::Key_T), 7},
        {QKeySequence(Qt::Key_Z), 6},
        {QKeySequence(Qt::CTRL | Qt::Key_G), 300},
    };
    // With equal counts and each expected key found exactly once below, no room is left for a
    // table entry that is not listed here.
    ASSERT_EQ(table->count, static_cast<int>(std::size(expected)));
    for (const Case& c : expected) {
        int found = 0;
        for (int i = 0; i < table->count; ++i) {
            // PortableText is the fixed form of key names, so the result does not depend on the
            // user's language or platform.
            QKeySequence keys = QKeySequence::fromString(
                QString::fromLatin1(table->entries[i].keys), QKeySequence::PortableText);
            // fromString also accepts a list of up to four keys pressed in turn, and gives none
            // for an empty text. An entry must be a single key with its modifiers.
            EXPECT_EQ(keys.count(), 1) << table->entries[i].keys;
            if (keys == c.keys) {
                ++found;
                EXPECT_EQ(table->entries[i].command, c.command) << table->entries[i].keys;
            }
        }
        // Zero means that the key is missing or its text was read as a different key; two would
        // mean that a later entry repeats it.
        EXPECT_EQ(found, 1) << c.keys.toString().toStdString();
    }
}

} // namespace
