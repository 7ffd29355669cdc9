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

namespace {

struct UnwritableNotice {
    std::function<void(const QString&)> notice;
    bool told = false;
};

UnwritableNotice& Notice() {
    static UnwritableNotice notice;
    return notice;
}

} // namespace

void SetSettingsUnwritableNotice(std::function<void(const QString& path)> notice) {
    Notice() = {std::move(notice), false};
}

bool StoreSettings(QSettings& settings) {
    settings.sync();
    if (settings.status() == QSettings::NoError) {
        return true;
    }
    UnwritableNotice& notice = Notice();
    if (!notice.told && notice.notice) {
        notice.told = true;
        notice.notice(settings.fileName());
    }
    return false;
}

void SaveWindowPlacement(QSettings& settings, const QString& key, const QWidget& window) {
    settings.setValue(key, window.saveGeometry());
}

bool RestoreWindowPlacement(const QSettings& settings, const QString& key, QWidget& window) {
    const QByteArray saved = settings.value(key).toByteArray();
    return !saved.isEmpty() && window.restoreGeometry(saved);
}

} // namespace platform
