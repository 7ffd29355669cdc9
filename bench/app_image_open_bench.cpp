// Opening a large picture in the program: from the document manager's create call for a
// 4000 x 3000 24-bit file (read, image view, child frame fitted to it) to the end of the
// view's first paint, which builds the display form. BMP and Targa files, made here; and
// the read and the first draw of the BMP apart.

#include "app_bench_support.h"
#include "core/image/bmp_image.h"
#include "gui/app/qb_app.h"
#include "gui/imageview/image_display.h"
#include "gui/imageview/qb_image_view.h"
#include "platform/doc_manager.h"
#include "platform/guarded_application.h"
#include "platform/mdi_frame.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

QTemporaryDir& Dir() {
    static QTemporaryDir dir;
    return dir;
}

// A picture with some structure, so that no reader or converter gets an easy ride.
QImage Pattern() {
    QImage image(kWidth, kHeight, QImage::Format_RGB888);
    for (int y = 0; y < kHeight; ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < kWidth; ++x) {
            row[3 * x] = static_cast<uchar>(x * 255 / kWidth);
            row[3 * x + 1] = static_cast<uchar>(y * 255 / kHeight);
            row[3 * x + 2] = static_cast<uchar>((x ^ y) & 0xFF);
        }
    }
    return image;
}

QString MakeBmp() {
    const QString path = Dir().filePath("large.bmp");
    Pattern().save(path, "BMP");
    return path;
}

// Uncompressed true-colour Targa, bottom-left origin: an 18-byte header, then BGR rows.
QString MakeTga() {
    const QString path = Dir().filePath("large.tga");
    const QImage image = Pattern();
    QByteArray bytes(18, '\0');
    bytes[2] = 2;
    bytes[12] = static_cast<char>(kWidth & 0xFF);
    bytes[13] = static_cast<char>(kWidth >> 8);
    bytes[14] = static_cast<char>(kHeight & 0xFF);
    bytes[15] = static_cast<char>(kHeight >> 8);
    bytes[16] = 24;
    for (int y = kHeight - 1; y >= 0; --y) {
        const uchar* row = image.constScanLine(y);
        for (int x = 0; x < kWidth; ++x) {
            bytes.append(static_cast<char>(row[3 * x + 2]));
            bytes.append(static_cast<char>(row[3 * x + 1]));
            bytes.append(static_cast<char>(row[3 * x]));
        }
    }
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

void OpenLargePicture(benchmark::State& state, const QString& path) {
    std::unique_ptr<QBApp> app = StartedApp();
    platform::DocManager& manager = app->GetDocManager();
    platform::DocTemplate* docTemplate = manager.MatchTemplate(path);
    if (docTemplate == nullptr) {
        state.SkipWithError("no template for the picture");
        return;
    }
    for (auto _ : state) {
        platform::Document* document = manager.CreateDoc(*docTemplate, path, 0);
        auto* view = document != nullptr && !document->Views().empty()
                         ? dynamic_cast<QBImageView*>(document->Views()[0])
                         : nullptr;
        if (view == nullptr || view->PictureSize() != QSize(kWidth, kHeight)) {
            state.SkipWithError("the picture did not open");
            return;
        }
        view->repaint();
        state.PauseTiming();
        manager.CloseDocument(*document);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

void BM_OpenLargeBmp(benchmark::State& state) {
    static const QString path = MakeBmp();
    OpenLargePicture(state, path);
}
BENCHMARK(BM_OpenLargeBmp)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_OpenLargeTga(benchmark::State& state) {
    static const QString path = MakeTga();
    OpenLargePicture(state, path);
}
BENCHMARK(BM_OpenLargeTga)->Unit(benchmark::kMillisecond)->Iterations(10);

// The two halves of the open, apart: the reader alone, and the first draw alone (the
// display form built from the packed bitmap, then one window-sized copy).
void BM_ReadLargeBmp(benchmark::State& state) {
    static const QString path = MakeBmp();
    const std::string native = QFile::encodeName(path).toStdString();
    for (auto _ : state) {
        BMPImage image;
        if (image.Read(native) == 0) {
            state.SkipWithError("the picture did not read");
            return;
        }
        benchmark::DoNotOptimize(image.Data());
    }
}
BENCHMARK(BM_ReadLargeBmp)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_FirstDrawLargeBmp(benchmark::State& state) {
    static const QString path = MakeBmp();
    const std::string native = QFile::encodeName(path).toStdString();
    QImage window(900, 600, QImage::Format_RGB32);
    std::unique_ptr<BMPImage> image;
    for (auto _ : state) {
        state.PauseTiming();
        image = std::make_unique<BMPImage>();
        image->Read(native);
        state.ResumeTiming();
        QPainter dc(&window);
        imgview::Draw(*image, dc, 0, 0, 0, 0, 0, 0);
    }
}
BENCHMARK(BM_FirstDrawLargeBmp)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv) {
    return RunAppBenchmarks(argc, argv);
}
