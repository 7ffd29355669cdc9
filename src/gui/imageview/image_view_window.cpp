#include "gui/imageview/image_view_window.h"

#include "core/image/bmp_image.h"
#include "core/image/image_format.h"
#include "gui/imageview/image_display.h"
#include "gui/imageview/qt_image.h"
#include "gui/imageview/wait_cursor.h"
#include "platform/message_box.h"
#include "platform/resource_loader.h"
#include "platform/save_file.h"
#include "resources/resource_ids.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <new>

namespace {
constexpr const char* kUnknownFormatText =
    QT_TRANSLATE_NOOP("ImageViewWindow", "Unknown image format!");
constexpr const char* kUnknownFormatCaption = "ImageView";
constexpr const char* kOwnPatterns = "*.GIF;*.TGA;*.BMP;*.TIF;*.TIFF;*.PCX";

// Formats whose files our own reader may refuse for a compression or a kind it does not
// read, while Qt's reader may well take them.
bool QtMayTakeOver(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toUpper();
    return (suffix == "TIF" || suffix == "TIFF" || suffix == "TGA") && QtReadsExtension(path);
}

// Why the file cannot be read before any reader looks at it; empty when it can be opened.
// Only plain files are opened: a FIFO or a device could block the program for good.
QString AccessFailure(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) {
        return platform::LoadString(res::kStrPictureMissing);
    }
    if (!info.isFile()) {
        return platform::LoadString(res::kStrPictureNotRead);
    }
    // Opened only to learn whether reading is allowed; the file closes again on return.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return platform::LoadString(res::kStrPictureUnreadable);
    }
    return QString();
}

} // namespace

std::function<void(const QString&)> ImageViewWindow::readHook;

std::string NativePath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QString PicturePatterns() {
    QString patterns = QString::fromLatin1(kOwnPatterns);
    const QStringList own = patterns.split(';');
    for (const QString& ext : QtReadableExtensions()) {
        const QString pattern = "*." + ext;
        // The comparison regards case, so an extension counts as already listed only when it is
        // spelled in the capitals of kOwnPatterns.
        if (!own.contains(pattern)) {
            patterns += ';' + pattern;
        }
    }
    return patterns;
}

ImageViewWindow::ImageViewWindow(const QString& path) : fileName(path) {
    const std::string native = NativePath(fileName);
    std::unique_ptr<Image> own = img::MakeImageForFile(native);
    if (!own && !QtReadsExtension(fileName)) {
        platform::MessageBox(nullptr,
                             QCoreApplication::translate("ImageViewWindow", kUnknownFormatText),
                             QString::fromLatin1(kUnknownFormatCaption),
                             platform::kMbOk | platform::kMbIconExclamation);
        return;
    }
    WaitCursor wait;
    failure = AccessFailure(fileName);
    if (!failure.isEmpty()) {
        image = own ? std::move(own) : std::make_unique<QtImage>();
        return;
    }
    try {
        if (readHook) {
            readHook(fileName);
        }
        QString qtReason;
        if (own) {
            read = own->Read(native) != 0;
            image = std::move(own);
        }
        if (!read && (!image || QtMayTakeOver(fileName))) {
            auto byQt = std::make_unique<QtImage>();
            read = byQt->Read(native) != 0;
            qtReason = byQt->errorText;
            if (read || !image) {
                image = std::move(byQt);
            }
        }
        if (!read) {
            failure = qtReason.isEmpty()
                          ? platform::LoadString(res::kStrPictureNotRead)
                          : platform::LoadString(res::kStrPictureNotReadWhy).arg(qtReason);
        }
    } catch (const std::bad_alloc&) {
        // Whatever was half read goes; the picture stays unread.
        if (image) {
            image->ResetData();
        }
        read = false;
        failure = platform::LoadString(res::kStrPictureNoMemory);
    }
}

ImageViewWindow::~ImageViewWindow() = default;

void ImageViewWindow::Paint(QPainter& dc, bool, const QRect&) {
    if (image) {
        // Zero width and height mean the picture's own, so the whole picture is drawn whatever
        // rectangle is passed in.
        imgview::Draw(*image, dc, 0, 0, 0, 0, 0, 0);
    }
}

bool ImageViewWindow::SaveAsBitmap() {
    WaitCursor wait;
    saveError.clear();
    if (!image) {
        return false;
    }
    // The writer shares the displayed record: no pixels are copied and the picture stays.
    BMPImage writer;
    writer.ShareData(*image);
    return platform::SaveFile(
        fileName, [&writer](std::ostream& out) { return writer.WriteStream(out) != 0; },
        &saveError);
}

bool ImageViewWindow::SaveAsPng() {
    WaitCursor wait;
    saveError.clear();
    if (!image) {
        return false;
    }
    const QImage upright = imgview::UprightImage(*image);
    if (upright.isNull()) {
        return false;
    }
    QSaveFile file(fileName);
    // Unbuffered: a buffered write that fails only in the flush at commit would be
    // committed truncated.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || !upright.save(&file, "PNG")) {
        saveError = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        saveError = file.errorString();
        return false;
    }
    return true;
}
