/*
 * Keeps an ordered, duplicate-free list of absolute paths, moves it to and from the settings, and
 * formats its menu texts.
 */
#include "platform/recent_files.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace platform {

namespace {
constexpr const char* kKey = "RecentFiles/paths";
}

void RecentFiles::Add(const QString& path) {
    if (path.isEmpty()) {
        return;
    }
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // Removing before prepending moves a known file to the front instead of listing it twice.
    paths_.removeAll(absolute);
    paths_.prepend(absolute);
    while (paths_.size() > kMaxRecentFiles) {
        paths_.removeLast();
    }
}

void RecentFiles::Remove(const QString& path) {
    paths_.removeAll(QFileInfo(path).absoluteFilePath());
}

void RecentFiles::Load(const QSettings& settings) {
    paths_.clear();
    for (const QString& path : settings.value(QLatin1String(kKey)).toStringList()) {
        if (paths_.size() == kMaxRecentFiles) {
            break;
        }
        // Of repeated paths the first is kept, which preserves the newest-first order.
        if (QDir::isAbsolutePath(path) && !paths_.contains(path)) {
            paths_.push_back(path);
        }
    }
}

void RecentFiles::Save(QSettings& settings) const {
    settings.setValue(QLatin1String(kKey), paths_);
}

QString RecentFileItemText(int index, const QString& path) {
    QString shown = QDir::toNativeSeparators(path);
    shown.replace(QLatin1Char('&'), QLatin1String("&&"));
    // The path goes in last, so a "%1" inside it is not taken for a placeholder. Index 0 with
    // "/a&b" gives "&1 /a&&b".
    return QStringLiteral("&%1 %2").arg(index + 1).arg(shown);
}

} // namespace platform
