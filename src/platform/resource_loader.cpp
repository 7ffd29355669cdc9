#include "platform/resource_loader.h"

#include "platform/translations.h"

#include "resources/resource_files.h"
#include "resources/resource_types.h"

#include <QFile>
#include <QGuiApplication>

namespace platform {

namespace {

// A picture under :/<folder>/<id>.png, or its "@2x" form, drawn with twice the detail, on
// a screen of high pixel density; either shows at the 1x picture's size.
QPixmap LoadPicture(const char* folder, int id) {
    EnsureResourcesLoaded();
    if (qGuiApp != nullptr && qGuiApp->devicePixelRatio() > 1.0) {
        QPixmap sharp(QStringLiteral(":/%1/%2@2x.png").arg(QLatin1String(folder)).arg(id));
        if (!sharp.isNull()) {
            sharp.setDevicePixelRatio(2.0);
            return sharp;
        }
    }
    return QPixmap(QStringLiteral(":/%1/%2.png").arg(QLatin1String(folder)).arg(id));
}

} // namespace

void EnsureResourcesLoaded() {
    res::RegisterResourceFiles();
}

QString LoadString(int id) {
    const char* text = res::FindString(id);
    return TableText(res::kStringTextContext, text);
}

QPixmap LoadBitmap(int id) {
    return LoadPicture("bitmaps", id);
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
    // The hot spot is in the 1x picture's pixels, as Qt takes it for any pixel ratio.
    const QPixmap picture = LoadPicture("cursors", id);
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
