// Printing costs: one preview page of a script painted at screen size (what each page
// change in the preview pays), and a three-page script printed to a PDF file.

#include "app_bench_support.h"
#include "gui/povedit/script_page_painter.h"
#include "gui/print/apx_print_out.h"
#include "platform/guarded_application.h"
#include "platform/preview_page.h"
#include "platform/print_page_painter.h"
#include "platform/printer.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

// A window that prints a script's lines as the script view does.
class ScriptWindow : public QWidget, public platform::PrintPagePainter {
public:
    explicit ScriptWindow(int lines) {
        QStringList text;
        // Numbering starts at 1 and goes into the sphere's centre, so no two lines are alike; the
        // leading tab gives the painter tabs to lay out.
        for (int i = 1; i <= lines; ++i) {
            text.push_back(
                QStringLiteral("\tsphere { <0, %1, 0>, 1 texture { pigment { color Red } } }")
                    .arg(i));
        }
        // Joined with no newline at the end, so 150 lines give exactly 150 text blocks; a count of
        // 0 still leaves one empty block.
        document.setPlainText(text.join('\n'));
    }
    QSize PrintSizeLimit() const override { return QSize(32000, 32000); }
    void PaintPrintPages(QPainter& painter, const QRect& rect,
                         platform::PrintPageRange& range) override {
        PaintScriptPages(painter, rect, document, font(), range);
    }
    QTextDocument document;
};

void BM_PreviewPagePaint(benchmark::State& state) {
    QTemporaryDir dir;
    platform::PrintTarget target;
    target.pdfPath = dir.filePath("unused.pdf");
    platform::Printer printer(target);
    ScriptWindow window(150);
    // Declared after the printer and the window it is given, so it is destroyed before either.
    APXPrintOut printout(printer, "Preview", &window, true);
    platform::PreviewPage page(nullptr, printout, printer.PageExtent(), printer.Resolution(), 1);
    page.resize(400, 566);
    QImage picture(page.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        // A new painter for each pass, so its set-up and end are timed too; it closes before the
        // picture goes.
        QPainter painter(&picture);
        page.PaintPage(painter);
    }
}
BENCHMARK(BM_PreviewPagePaint)->Unit(benchmark::kMillisecond);

void BM_PrintThreePagesToPdf(benchmark::State& state) {
    QTemporaryDir dir;
    platform::PrintTarget target;
    target.pdfPath = dir.filePath("out.pdf");
    ScriptWindow window(150);
    for (auto _ : state) {
        // Printer and printout are made anew inside the timing, each pass aimed at the same path;
        // the script is built once, outside it.
        platform::Printer printer(target);
        APXPrintOut printout(printer, "Print", &window, true);
        if (!printer.Print(nullptr, printout, false)) {
            state.SkipWithError("printing failed");
            // SkipWithError only marks the run as failed; the return is what leaves the loop.
            return;
        }
    }
}
BENCHMARK(BM_PrintThreePagesToPdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The application object is created in there before a benchmark runs, which ScriptWindow needs
    // as a QWidget.
    return RunAppBenchmarks(argc, argv);
}
