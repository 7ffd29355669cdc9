/*
 * Finds the words for a command number: a name from the resources wins, and the menu item's text,
 * stripped of its marks, is the fallback. The tooltip joins that name with the keys.
 */
#include "platform/command_names.h"

#include "platform/menu_builder.h"
#include "platform/translations.h"

#include "resources/resource_types.h"

namespace platform {

QString CommandName(int command) {
    if (const char* name = res::FindCommandName(command)) {
        return TableText(res::kCommandNameContext, name);
    }
    const char* item = res::FindMenuItemText(command);
    if (item == nullptr) {
        return QString();
    }
    QString name = ItemName(item);
    if (name.endsWith(QStringLiteral("..."))) {
        name.chop(3);
    }
    // "&&" stands for an ampersand; a lone '&' marks the mnemonic.
    name.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    // The doubled marks must be parked before this removal, or it would strip them too: "Cut &&
    // &Paste..." ends as "Cut & Paste".
    name.remove(QLatin1Char('&'));
    name.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return name;
}

QString CommandKeys(int command) {
    const char* item = res::FindMenuItemText(command);
    return item != nullptr ? ItemKeys(item) : QString();
}

QString CommandToolTip(int command) {
    const QString name = CommandName(command);
    const QString keys = CommandKeys(command);
    return keys.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(name, keys);
}

} // namespace platform
