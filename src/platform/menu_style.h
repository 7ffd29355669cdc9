#pragma once
// The program's style: the platform's own, except that grayed menu items can be
// highlighted, so their hints show in the status bar like those of enabled items.

#include <QProxyStyle>

namespace platform {

class MenuHintStyle : public QProxyStyle {
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;
};

// Installs MenuHintStyle over the application's current style, once.
void InstallMenuHintStyle();

} // namespace platform
