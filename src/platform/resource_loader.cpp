#include "platform/resource_loader.h"

#include "resources/resource_files.h"
#include "resources/resource_types.h"

#include <QFile>

namespace platform {

void EnsureResourcesLoaded() {
    res::RegisterResourceFiles();
}

QString LoadString(int id) {
    const char* text = res::FindString(id);
    return text != nullptr ? QString::fromUtf8(text) : QString();
}

QPixmap LoadBitmap(int id) {
    EnsureResourcesLoaded();
    return QPixmap(QStringLiteral(":/bitmaps/%1.png").arg(id));
}

QIcon LoadIcon(int id) {
    EnsureResourcesLoaded();
    QIcon icon;
    for (const QString& path :
         {QStringLiteral(":/icons/%1.png").arg(id), QStringLiteral(":/icons/%1_16.png").arg(id)}) {
        if (QFile::exists(path)) {
            icon.addFile(path);
        }
    }
    return icon;
}

QCursor LoadCursor(int id) {
    EnsureResourcesLoaded();
    QPixmap picture(QStringLiteral(":/cursors/%1.png").arg(id));
    if (picture.isNull()) {
        return QCursor(Qt::ArrowCursor);
    }
    const res::CursorEntry* entry = res::FindCursor(id);
    const int hotX = entry != nullptr ? entry->hotX : 0;
    const int hotY = entry != nullptr ? entry->hotY : 0;
    return QCursor(picture, hotX, hotY);
}

QString HelpTopicPath(int id) {
    EnsureResourcesLoaded();
    const QString path = QStringLiteral(":/help/%1.html").arg(id);
    return QFile::exists(path) ? path : QString();
}

QString HelpContentsPath() {
    EnsureResourcesLoaded();
    return QStringLiteral(":/help/contents.html");
}

} // namespace platform
