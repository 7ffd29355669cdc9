#pragma once
// What a command is called outside its menu: the name and tooltip of its button, for
// sighted users and for screen readers alike.

#include <QString>

namespace platform {

// The command's short name from the resources, else its menu item's text without the
// mnemonic mark, the dots and the keys; empty for an unknown command.
QString CommandName(int command);
// The keys its menu item shows ("Ctrl+N"), empty when it has none.
QString CommandKeys(int command);
// "Name (Keys)", or the name alone.
QString CommandToolTip(int command);

} // namespace platform
