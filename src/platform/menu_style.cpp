/*
 * Wraps the application's style in a proxy that changes a single style hint and passes the others
 * through.
 */
#include "platform/menu_style.h"

#include <QApplication>
#include <QStyleFactory>

namespace platform {

int MenuHintStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                             QStyleHintReturn* returnData) const {
    if (hint == QStyle::SH_Menu_AllowActiveAndDisabled) {
        return 1;
    }
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void InstallMenuHintStyle() {
    if (qobject_cast<MenuHintStyle*>(QApplication::style()) != nullptr) {
        return;
    }
    // Builds a new base style by name, because setStyle may delete the style it replaces.
    QApplication::setStyle(new MenuHintStyle(QStyleFactory::create(QApplication::style()->name())));
}

} // namespace platform
