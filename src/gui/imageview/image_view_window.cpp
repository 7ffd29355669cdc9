#include "gui/imageview/image_view_window.h"

#include "core/image/bmp_image.h"
#include "core/image/image_format.h"
#include "gui/imageview/image_display.h"
#include "gui/imageview/wait_cursor.h"
#include "platform/message_box.h"
#include "platform/save_file.h"

#include <QFile>

namespace {
constexpr const char* kUnknownFormatText = "Unknown image format!";
constexpr const char* kUnknownFormatCaption = "ImageView";
} // namespace

std::string NativePath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

ImageViewWindow::ImageViewWindow(const QString& path) : fileName(path) {
    {
        WaitCursor wait;
        const std::string native = NativePath(fileName);
        image = img::MakeImageForFile(native);
        if (image) {
            // A failed read keeps the reader with an empty picture; nothing is reported.
            image->Read(native);
        }
    }
    if (!image) {
        platform::MessageBox(nullptr, QString::fromLatin1(kUnknownFormatText),
                             QString::fromLatin1(kUnknownFormatCaption),
                             platform::kMbOk | platform::kMbIconExclamation);
    }
}

ImageViewWindow::~ImageViewWindow() = default;

void ImageViewWindow::Paint(QPainter& dc, bool, const QRect&) {
    if (image) {
        imgview::Draw(*image, dc, 0, 0, 0, 0, 0, 0);
    }
}

bool ImageViewWindow::SaveAsBitmap() {
    WaitCursor wait;
    if (!image) {
        return false;
    }
    // The writer shares the displayed record: no pixels are copied and the picture stays.
    BMPImage writer;
    writer.ShareData(*image);
    return platform::SaveFile(
        fileName, [&writer](std::ostream& out) { return writer.WriteStream(out) != 0; });
}
