#pragma once
// Builds Qt menus from menu resources. Each command item carries its command number and
// its hint number; triggering an item only hands its number to the hooks.

#include "platform/menu_descriptor.h"

#include <QString>

#include <functional>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace platform {

struct MenuHooks {
    std::function<void(int command)> command;     // an item was chosen
    std::function<void(QMenu* menu)> aboutToShow; // a popup is about to open
    std::function<void(int hintId)> highlighted;  // an item or popup is highlighted
    std::function<void()> closed;                 // a top-level popup closed
};

// The command number of an item, 0 for popups, separators and the window list.
int CommandOf(const QAction* action);
// The number of the hint string shown while the item is highlighted, 0 for none.
int HintOf(const QAction* action);
void SetCommandOf(QAction* action, int command, int hint);

// Menu item text as Qt shows it, in the user's language: a right-align mark (code 8)
// becomes a tab.
QString MenuText(const char* text);
// A resource item text split at its tab: the item's name ("&New") and its keys ("Ctrl+N").
QString ItemName(const char* text);
QString ItemKeys(const char* text);
// The keys a built item shows beside its text, and the whole line as the menu shows it.
QString KeysOf(const QAction* action);
QString ShownText(const QAction* action);

// The popup of the level-0 or nested entry at popupIndex.
QMenu* BuildPopup(const res::MenuResource& resource, int popupIndex, QWidget* parent,
                  const MenuHooks& hooks);
// Replaces the items of bar with the given top-level items.
void FillMenuBar(QMenuBar* bar, const std::vector<TopLevelItem>& items, const MenuHooks& hooks);

// Every command item of menu and its nested popups.
std::vector<QAction*> CommandItems(QMenu* menu);
// The top-level items' texts of bar, for comparisons.
std::vector<QString> TopLevelTexts(const QMenuBar* bar);
// The first item with command in bar's popups, or null.
QAction* FindCommandItem(const QMenuBar* bar, int command);

} // namespace platform
