/*
 * Turns fixture names into paths, copies fixtures into a temporary directory and loads images as
 * pixels by two routes: LoadPpm parses the bytes itself, while FilePixels goes through the image
 * reader, so their results can be compared. DialogHooks stands in for message boxes and file
 * dialogs while it lives.
 */
#include "view_fixture.h"

#include "core/image/image_format.h"
#include "support/qt_app.h"

#include <QFile>

QApplication& QtApp() {
    return testsupport::TestQtApp("image_view_tests");
}

QString ViewFixture(const QString& name) {
    return QStringLiteral(PEBBLE_TEST_DATA_DIR "/image_view/") + name;
}

QString ImageFixture(const QString& name) {
    return QStringLiteral(PEBBLE_TEST_DATA_DIR "/image/") + name;
}

QString CopyAs(const QString& from, const QTemporaryDir& dir, const QString& name) {
    const QString to = dir.filePath(name);
    // QFile::copy refuses to overwrite, so an earlier copy must go first.
    QFile::remove(to);
    QFile::copy(from, to);
    return to;
}

img::RgbPicture LoadPpm(const QString& path) {
    img::RgbPicture picture;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return picture;
    }
    const QByteArray bytes = file.readAll();
    // Header: "P6", width, height, maxval, each ended by white space.
    QList<QByteArray> fields;
    qsizetype at = 0;
    while (fields.size() < 4 && at < bytes.size()) {
        while (at < bytes.size() && QChar::isSpace(bytes[at])) {
            ++at;
        }
        const qsizetype start = at;
        while (at < bytes.size() && !QChar::isSpace(bytes[at])) {
            ++at;
        }
        fields.push_back(bytes.mid(start, at - start));
    }
    // Steps over exactly one white space byte after maxval; skipping more could eat pixel bytes
    // that happen to look like spaces.
    ++at;
    if (fields.size() < 4 || fields[0] != "P6" || fields[3] != "255") {
        return picture;
    }
    const std::uint32_t w = fields[1].toUInt();
    const std::uint32_t h = fields[2].toUInt();
    // A 2 by 2 picture needs 12 bytes here; extra trailing bytes are ignored.
    if (bytes.size() - at < static_cast<qsizetype>(w) * h * 3) {
        return picture;
    }
    picture.width = w;
    picture.height = h;
    for (std::uint32_t i = 0; i < w * h; ++i) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData() + at + 3 * i);
        // Bytes 10 20 30 (hex) become 0xFF102030, with alpha always opaque.
        picture.pixels.push_back(0xFF000000u | std::uint32_t{p[0]} << 16 |
                                 std::uint32_t{p[1]} << 8 | p[2]);
    }
    return picture;
}

img::RgbPicture FilePixels(const QString& path) {
    img::RgbPicture picture;
    const std::string native = QFile::encodeName(path).toStdString();
    if (std::unique_ptr<Image> image = img::MakeImageForFile(native)) {
        // A zero result counts as failure and leaves the picture empty.
        if (image->Read(native) != 0) {
            img::ImageToRgb(*image, picture);
        }
    }
    return picture;
}

DialogHooks::DialogHooks() {
    QtApp();
    platform::SetMessageBoxHook(
        [this](const QString& text, const QString& caption, unsigned flags) {
            messages.push_back({text, caption, flags});
            return int{platform::kIdOkAnswer};
        });
    platform::SetFileDialogChooser([this](const platform::FileDialogRequest& request) {
        requests.push_back(request);
        // Read at call time, so a test can change answer between dialogs.
        return answer;
    });
}

DialogHooks::~DialogHooks() {
    // Both hooks capture this, so they must be cleared before the object goes.
    platform::SetMessageBoxHook({});
    platform::SetFileDialogChooser({});
}
