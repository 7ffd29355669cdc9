#include "gui/imageview/image_display.h"

#include "core/image/rgb_convert.h"

#include <QPainter>

namespace imgview {

namespace {

// The record's display form: the RGB pixels and a QImage that reads them in place.
class DisplayForm : public DisplayCache {
public:
    explicit DisplayForm(img::RgbPicture picture) : pixels(std::move(picture.pixels)) {
        if (!pixels.empty()) {
            const int w = static_cast<int>(picture.width);
            const int h = static_cast<int>(picture.height);
            image = QImage(reinterpret_cast<const uchar*>(pixels.data()), w, h,
                           static_cast<qsizetype>(w) * 4, QImage::Format_RGB32);
        }
    }
    DisplayForm() = default;

    std::vector<std::uint32_t> pixels;
    QImage image;
};

const QImage& NullImage() {
    static const QImage none;
    return none;
}

} // namespace

const QImage& DisplayImage(const Image& image) {
    ImageData* data = image.Data();
    if (data == nullptr || data->dib == nullptr) {
        return NullImage();
    }
    if (!data->display) {
        img::RgbPicture picture;
        if (img::DibToRgb(data->dib, data->dibSize, picture)) {
            data->display = std::make_unique<DisplayForm>(std::move(picture));
        } else {
            data->display = std::make_unique<DisplayForm>();
        }
    }
    // Only this file fills the slot.
    return static_cast<const DisplayForm&>(*data->display).image;
}

void Draw(const Image& image, QPainter& dc, int srcX, int srcY, int dstX, int dstY, int width,
          int height) {
    const QImage& form = DisplayImage(image);
    if (form.isNull()) {
        return;
    }
    // The display form's own size stands for Width() and Height(), which keep only the
    // low 16 bits of the header's.
    if (width == 0) {
        width = form.width();
    }
    if (height == 0) {
        height = form.height();
    }
    const QRect wanted(srcX, srcY, width, height);
    const QRect source = wanted.intersected(form.rect());
    if (source.isEmpty()) {
        return;
    }
    const QPoint target(dstX + source.x() - srcX, dstY + source.y() - srcY);
    dc.drawImage(target, form, source);
}

} // namespace imgview
