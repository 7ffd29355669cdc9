#include "platform/settings.h"

#include <QDir>
#include <QStandardPaths>
#include <QWidget>

namespace platform {

QString ConfigFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/pebble-yard");
}

std::unique_ptr<QSettings> OpenSettings() {
    // An explicit file rather than QSettings' default place: Qt fixes that place the
    // first time it is used, and the config folder may change under a test.
    return std::make_unique<QSettings>(ConfigFolder() + QStringLiteral("/pebble-yard.conf"),
                                       QSettings::IniFormat);
}

void SaveWindowPlacement(QSettings& settings, const QString& key, const QWidget& window) {
    settings.setValue(key, window.saveGeometry());
}

bool RestoreWindowPlacement(const QSettings& settings, const QString& key, QWidget& window) {
    const QByteArray saved = settings.value(key).toByteArray();
    return !saved.isEmpty() && window.restoreGeometry(saved);
}

} // namespace platform
