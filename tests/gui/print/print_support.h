#pragma once
// Shared by the printing tests: the QApplication, PDF files read back through poppler's
// pdfinfo, pdftotext and pdftoppm, and small views that take part in printing.

#include "platform/print_page_painter.h"
#include "platform/print_picture_source.h"

#include "support/qt_app.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <ostream>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

inline QApplication& QtApp() {
    return testsupport::TestQtApp("print_tests");
}

inline QString RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Page count from pdfinfo; -1 when the file is not a PDF it can read.
inline int PdfPageCount(const QString& path) {
    const QString info = RunTool(QStringLiteral("pdfinfo"), {path});
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
            .match(info);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The text of one page, one entry per non-empty line.
inline QStringList PdfPageLines(const QString& path, int page) {
    const QString number = QString::number(page);
    const QString text = RunTool(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-f"), number, QStringLiteral("-l"), number,
                                  QStringLiteral("-layout"), path, QStringLiteral("-")});
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString trimmed = QString(line).remove(QLatin1Char('\f')).trimmed();
        if (!trimmed.isEmpty()) {
            lines.push_back(trimmed);
        }
    }
    return lines;
}

// One page rendered at dpi pixels per inch.
inline QImage PdfPageImage(const QString& path, int page, int dpi) {
    QTemporaryDir dir;
    const QString number = QString::number(page);
    const QString prefix = dir.filePath(QStringLiteral("page"));
    RunTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-f"), number, QStringLiteral("-l"), number, QStringLiteral("-r"),
             QString::number(dpi), QStringLiteral("-singlefile"), QStringLiteral("-png"), path,
             prefix});
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// One page rendered at width x height pixels.
inline QImage PdfPageImage(const QString& path, int page, QSize size) {
    QTemporaryDir dir;
    const QString number = QString::number(page);
    const QString prefix = dir.filePath(QStringLiteral("page"));
    RunTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-f"), number, QStringLiteral("-l"), number,
             QStringLiteral("-scale-to-x"), QString::number(size.width()),
             QStringLiteral("-scale-to-y"), QString::number(size.height()),
             QStringLiteral("-singlefile"), QStringLiteral("-png"), path, prefix});
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// Bounding box of the pixels that pass test.
template <class Test> QRect InkBox(const QImage& image, Test test) {
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (test(row[x])) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

inline bool IsDark(QRgb pixel) {
    return qGray(pixel) < 160;
}
inline bool IsRed(QRgb pixel) {
    return qRed(pixel) > 180 && qGreen(pixel) < 90 && qBlue(pixel) < 90;
}

// Rows of text bands: each run of rows holding dark pixels, as (top, bottom) pairs.
inline std::vector<std::pair<int, int>> TextBands(const QImage& image) {
    std::vector<std::pair<int, int>> bands;
    int start = -1;
    for (int y = 0; y <= image.height(); ++y) {
        bool ink = false;
        if (y < image.height()) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width() && !ink; ++x) {
                ink = IsDark(row[x]);
            }
        }
        if (ink && start < 0) {
            start = y;
        } else if (!ink && start >= 0) {
            bands.emplace_back(start, y);
            start = -1;
        }
    }
    return bands;
}

// A view that paints numbered text lines page by page, linesPerPage to a page, and
// learns its page count when it paints, as a text view does. It records what the
// printout showed it.
class LinesView : public QWidget, public platform::PrintPagePainter {
public:
    explicit LinesView(int lineCount, int linesPerPage = 50) : linesPerPage(linesPerPage) {
        for (int i = 1; i <= lineCount; ++i) {
            lines.push_back(QStringLiteral("line %1").arg(i));
        }
    }
    QSize PrintSizeLimit() const override { return QSize(32000, 32000); }
    void PaintPrintPages(QPainter& painter, const QRect& rect,
                         platform::PrintPageRange& range) override {
        sizesWhilePainting.push_back(size());
        updatesWhilePainting.push_back(updatesEnabled());
        rects.push_back(rect);
        pagesAsked.push_back(range.fromPage);
        const int lineHeight = rect.height() / linesPerPage;
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(std::max(1, lineHeight * 2 / 3));
        painter.setFont(font);
        const QFontMetrics metrics(font);
        range.minPage = 1;
        range.maxPage = static_cast<int>(lines.size()) / linesPerPage + 1;
        for (int page = range.fromPage; page <= range.toPage; ++page) {
            for (int i = 0; i < linesPerPage; ++i) {
                const int index = (page - 1) * linesPerPage + i;
                if (index >= lines.size()) {
                    break;
                }
                painter.drawText(rect.left(), rect.top() + i * lineHeight + metrics.ascent(),
                                 lines[index]);
            }
        }
    }

    QStringList lines;
    int linesPerPage;
    std::vector<QSize> sizesWhilePainting;
    std::vector<bool> updatesWhilePainting;
    std::vector<QRect> rects;
    std::vector<int> pagesAsked;
};

// A view printed as one picture.
class PictureView : public QWidget, public platform::PrintPictureSource {
public:
    explicit PictureView(QImage picture) : picture(std::move(picture)) {}
    QImage PictureForPrinting() const override { return picture; }
    QImage picture;
    int resizes = 0;

protected:
    void resizeEvent(QResizeEvent*) override { ++resizes; }
};
