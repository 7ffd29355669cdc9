/*
 * Builds Qt menus from flat menu resources, walking the entries by index and recursing into
 * popups. Each command item carries its command, hint and key text as dynamic properties, which
 * other code reads back from the action instead of keeping a table beside it. Hooks supplied by
 * the caller are connected as the items are made, and an empty hook leaves its signal unconnected.
 * Refilling a menu bar discards its old items and builds new ones.
 */
#include "platform/menu_builder.h"

#include "platform/translations.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStyleOptionMenuItem>

#include <algorithm>

namespace platform {

namespace {

// An action that lacks one of these properties reads as 0 or as an empty string, so 0 stands for
// no command or no hint.
constexpr const char* kCommandProperty = "pebbleCommand";
constexpr const char* kHintProperty = "pebbleHint";
constexpr const char* kKeysProperty = "pebbleKeys";

// A popup that shows each item's keys right-aligned beside its text. The keys live apart
// from the text, so that an item's name (what a screen reader reads) is its text alone.
class CommandMenu : public QMenu {
public:
    using QMenu::QMenu;

protected:
    // Changes the style option alone, leaving the action's text as it is. An item whose text
    // already holds a tab keeps the keys written there.
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override {
        QMenu::initStyleOption(option, action);
        const QString keys = KeysOf(action);
        if (keys.isEmpty() || option->text.contains(QLatin1Char('\t'))) {
            return;
        }
        option->text += QLatin1Char('\t') + keys;
        // Room for the widest keys of the popup, as Qt leaves for keys in an item's text.
        int widest = 0;
        for (const QAction* item : actions()) {
            widest = std::max(widest, fontMetrics().horizontalAdvance(KeysOf(item)));
        }
        // Keys 40 and 65 pixels wide reserve 65 for both items, which keeps the column aligned. A
        // larger width already set by Qt is kept.
        option->reservedShortcutWidth = std::max(option->reservedShortcutWidth, widest);
    }
};

// The menu is the context of both connections, so they end with it. The hooks are copied, so the
// caller's may be temporary.
void ConnectHints(QMenu* menu, const MenuHooks& hooks) {
    if (hooks.highlighted) {
        QObject::connect(menu, &QMenu::hovered, menu,
                         [hint = hooks.highlighted](QAction* action) { hint(HintOf(action)); });
    }
    if (hooks.aboutToShow) {
        QObject::connect(menu, &QMenu::aboutToShow, menu,
                         [show = hooks.aboutToShow, menu] { show(menu); });
    }
}

// Handles the entries from first up to but not including end.
void AddItems(QMenu* menu, const res::MenuResource& resource, int first, int end,
              const MenuHooks& hooks) {
    for (int i = first; i < end;) {
        const res::MenuEntry& entry = resource.entries[i];
        // For a popup this is the index past its whole content. If a popup at 3 ends at 6,
        // BuildPopup takes entries 4 and 5, and this loop goes on at 6.
        const int next = EndOfEntry(resource, i);
        if ((entry.flags & res::kMenuSeparator) != 0) {
            menu->addSeparator();
        } else if ((entry.flags & res::kMenuPopup) != 0) {
            QMenu* popup = BuildPopup(resource, i, menu, hooks);
            menu->addMenu(popup);
        } else {
            QAction* action = menu->addAction(ItemName(entry.text));
            // The keys are for display: no QAction shortcut is set, so Qt does not act on them.
            action->setProperty(kKeysProperty, ItemKeys(entry.text));
            SetCommandOf(action, entry.command, entry.command);
            // The grayed and checked flags give the starting state; a later menu update may change
            // it.
            action->setEnabled((entry.flags & res::kMenuGrayed) == 0);
            if ((entry.flags & res::kMenuChecked) != 0) {
                action->setCheckable(true);
                action->setChecked(true);
            }
            if (hooks.command) {
                QObject::connect(action, &QAction::triggered, action,
                                 [run = hooks.command, id = entry.command] { run(id); });
            }
        }
        i = next;
    }
}

} // namespace

int CommandOf(const QAction* action) {
    return action != nullptr ? action->property(kCommandProperty).toInt() : 0;
}

int HintOf(const QAction* action) {
    return action != nullptr ? action->property(kHintProperty).toInt() : 0;
}

// The two numbers are separate because a popup's title has a hint but no command.
void SetCommandOf(QAction* action, int command, int hint) {
    action->setProperty(kCommandProperty, command);
    action->setProperty(kHintProperty, hint);
}

// The lookup uses the text as stored, before the replacement. Afterwards character 8 has become a
// tab, so the functions that split the text need look for only one separator.
QString MenuText(const char* text) {
    QString result = TableText(res::kMenuTextContext, text);
    result.replace(QChar(8), QChar('\t'));
    return result;
}

// "&Open\tCtrl+O" gives "&Open". Without a tab indexOf returns -1, for which left() returns the
// whole text.
QString ItemName(const char* text) {
    const QString whole = MenuText(text);
    return whole.left(whole.indexOf(QLatin1Char('\t')));
}

// In "&Open\tCtrl+O" the tab is at 5, so the keys start at 6: "Ctrl+O".
QString ItemKeys(const char* text) {
    const QString whole = MenuText(text);
    const qsizetype tab = whole.indexOf(QLatin1Char('\t'));
    return tab < 0 ? QString() : whole.mid(tab + 1);
}

QString KeysOf(const QAction* action) {
    return action != nullptr ? action->property(kKeysProperty).toString() : QString();
}

// Joins again what ItemName and ItemKeys split; an item without keys gets no trailing tab.
QString ShownText(const QAction* action) {
    if (action == nullptr) {
        return QString();
    }
    const QString keys = KeysOf(action);
    return keys.isEmpty() ? action->text() : action->text() + QLatin1Char('\t') + keys;
}

// popupIndex must be that of a popup entry. The parent owns the result. Nested popups come through
// here too, so each level gets its own highlight and about-to-show connections.
QMenu* BuildPopup(const res::MenuResource& resource, int popupIndex, QWidget* parent,
                  const MenuHooks& hooks) {
    auto* menu = new CommandMenu(MenuText(resource.entries[popupIndex].text), parent);
    SetCommandOf(menu->menuAction(), 0, PopupHintId(resource, popupIndex));
    AddItems(menu, resource, popupIndex + 1, EndOfEntry(resource, popupIndex), hooks);
    ConnectHints(menu, hooks);
    return menu;
}

void FillMenuBar(QMenuBar* bar, const std::vector<TopLevelItem>& items, const MenuHooks& hooks) {
    // Deletion is deferred because a rebuild can start inside a signal of an item being replaced:
    // choosing an entry of the window list activates a child, which may refill this bar.
    for (QAction* old : bar->actions()) {
        bar->removeAction(old);
        // A popup's title action belongs to its QMenu and goes with it, so either the menu or the
        // action is deleted, not both.
        if (QMenu* menu = old->menu()) {
            menu->deleteLater();
        } else {
            old->deleteLater();
        }
    }
    for (const TopLevelItem& item : items) {
        const res::MenuEntry& entry = item.resource->entries[item.entry];
        if ((entry.flags & res::kMenuPopup) != 0) {
            QMenu* popup = BuildPopup(*item.resource, item.entry, bar, hooks);
            // Connected for top-level popups alone, so a nested popup closing does not call the
            // hook.
            if (hooks.closed) {
                QObject::connect(popup, &QMenu::aboutToHide, popup, hooks.closed);
            }
            bar->addMenu(popup);
        } else {
            QAction* action = bar->addAction(MenuText(entry.text));
            SetCommandOf(action, entry.command, entry.command);
            if (hooks.command) {
                QObject::connect(action, &QAction::triggered, action,
                                 [run = hooks.command, id = entry.command] { run(id); });
            }
        }
    }
}

// Goes depth first, in the order shown. Separators, popup titles and entries with command 0 are
// left out.
std::vector<QAction*> CommandItems(QMenu* menu) {
    std::vector<QAction*> result;
    for (QAction* action : menu->actions()) {
        if (QMenu* sub = action->menu()) {
            auto nested = CommandItems(sub);
            result.insert(result.end(), nested.begin(), nested.end());
        } else if (CommandOf(action) != 0) {
            result.push_back(action);
        }
    }
    return result;
}

std::vector<QString> TopLevelTexts(const QMenuBar* bar) {
    std::vector<QString> texts;
    for (const QAction* action : bar->actions()) {
        texts.push_back(action->text());
    }
    return texts;
}

// Returns the first match in menu order, or null. Only popups are searched, so a command placed
// directly on the bar is not found.
QAction* FindCommandItem(const QMenuBar* bar, int command) {
    for (QAction* top : bar->actions()) {
        if (QMenu* menu = top->menu()) {
            for (QAction* action : CommandItems(menu)) {
                if (CommandOf(action) == command) {
                    return action;
                }
            }
        }
    }
    return nullptr;
}

} // namespace platform
