#include "platform/menu_builder.h"

#include "platform/translations.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace platform {

namespace {

constexpr const char* kCommandProperty = "pebbleCommand";
constexpr const char* kHintProperty = "pebbleHint";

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

void AddItems(QMenu* menu, const res::MenuResource& resource, int first, int end,
              const MenuHooks& hooks) {
    for (int i = first; i < end;) {
        const res::MenuEntry& entry = resource.entries[i];
        const int next = EndOfEntry(resource, i);
        if ((entry.flags & res::kMenuSeparator) != 0) {
            menu->addSeparator();
        } else if ((entry.flags & res::kMenuPopup) != 0) {
            QMenu* popup = BuildPopup(resource, i, menu, hooks);
            menu->addMenu(popup);
        } else {
            QAction* action = menu->addAction(MenuText(entry.text));
            SetCommandOf(action, entry.command, entry.command);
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

void SetCommandOf(QAction* action, int command, int hint) {
    action->setProperty(kCommandProperty, command);
    action->setProperty(kHintProperty, hint);
}

QString MenuText(const char* text) {
    QString result = TableText(res::kMenuTextContext, text);
    result.replace(QChar(8), QChar('\t'));
    return result;
}

QMenu* BuildPopup(const res::MenuResource& resource, int popupIndex, QWidget* parent,
                  const MenuHooks& hooks) {
    auto* menu = new QMenu(MenuText(resource.entries[popupIndex].text), parent);
    SetCommandOf(menu->menuAction(), 0, PopupHintId(resource, popupIndex));
    AddItems(menu, resource, popupIndex + 1, EndOfEntry(resource, popupIndex), hooks);
    ConnectHints(menu, hooks);
    return menu;
}

void FillMenuBar(QMenuBar* bar, const std::vector<TopLevelItem>& items, const MenuHooks& hooks) {
    for (QAction* old : bar->actions()) {
        bar->removeAction(old);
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
