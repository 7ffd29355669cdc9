/*
 * Draws a text document page by page, giving each text block one printed line. PaintScriptPages
 * gets the page's capacity from LinesPerPage, which also leaves the page font set on the painter
 * for the measuring and drawing that follow. DrawTabbedLine then draws each line in pieces, split
 * at its tabs.
 */
#include "gui/povedit/script_page_painter.h"

#include "platform/print_page_painter.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>

namespace {

constexpr int kFallbackLineHeight = 10;
constexpr int kTabColumns = 8;

// Page units are the painter's logical units, so the font is sized in them too.
QFont PageFont(const QFont& font) {
    QFont pageFont = font;
    // A font sized in points reports a pixel size of -1; its resolved pixel size is used then,
    // kept at 1 or more because setPixelSize needs a positive value.
    if (pageFont.pixelSize() <= 0) {
        pageFont.setPixelSize(std::max(1, QFontInfo(font).pixelSize()));
    }
    return pageFont;
}

int LineHeight(const QFontMetrics& metrics) {
    const int height = metrics.height() + metrics.leading();
    return height > 0 ? height : kFallbackLineHeight;
}

} // namespace

int LinesPerPage(QPainter& painter, const QFont& font, int pageHeight) {
    painter.setFont(PageFont(font));
    const int lineHeight = LineHeight(painter.fontMetrics());
    // Only whole lines: a page that rounded up would cut its last line in half at the bottom
    // edge, and that line would not be printed anywhere else.
    return pageHeight / lineHeight;
}

void DrawTabbedLine(QPainter& painter, int x, int top, const QString& line, int tabWidth,
                    int right) {
    const QFontMetrics metrics = painter.fontMetrics();
    const int baseline = top + metrics.ascent();
    int pen = x;
    qsizetype start = 0;
    while (start <= line.size() && pen < right) {
        qsizetype tab = line.indexOf(QLatin1Char('\t'), start);
        const qsizetype end = tab < 0 ? line.size() : tab;
        if (end > start) {
            const QString piece = line.mid(start, end - start);
            painter.drawText(pen, baseline, piece);
            pen += metrics.horizontalAdvance(piece);
        }
        if (tab < 0) {
            break;
        }
        if (tabWidth > 0) {
            // Moves to the next stop strictly after the pen. With x 0 and tabWidth 48, a pen at 50
            // goes to 96, and a pen exactly at 48 also goes to 96.
            pen = x + ((pen - x) / tabWidth + 1) * tabWidth;
        }
        start = tab + 1;
    }
}

void PaintScriptPages(QPainter& painter, const QRect& rect, const QTextDocument& text,
                      const QFont& font, platform::PrintPageRange& range) {
    if (rect.left() >= rect.right() || rect.top() >= rect.bottom()) {
        return;
    }
    const int height = rect.height();
    painter.save();
    // Comes after save() because it changes the painter's font, which both ways out put back with
    // restore().
    const int linesPerPage = LinesPerPage(painter, font, height);
    if (linesPerPage == 0) {
        painter.restore();
        return;
    }
    const QFontMetrics metrics = painter.fontMetrics();
    const int lineHeight = LineHeight(metrics);
    const int tabWidth = kTabColumns * metrics.averageCharWidth();
    const int lineCount = text.blockCount();
    range.minPage = 1;
    // With 100 lines and 40 to a page this gives 100 / 40 + 1 = 3 pages.
    range.maxPage = lineCount / linesPerPage + 1;
    // A bound of -1 is unset and stands for page 1, for each end separately.
    const int first = range.fromPage == -1 ? 1 : range.fromPage;
    const int last = range.toPage == -1 ? 1 : range.toPage;
    // A line wider than the page is clipped at its edge, however long it is.
    painter.setClipRect(rect, Qt::IntersectClip);
    for (int page = first; page <= last; ++page) {
        for (int i = 0; i < linesPerPage; ++i) {
            // Zero-based block number: page 3 at 40 lines a page starts at block 80. The 64-bit
            // product cannot overflow for a large page number, and a number past the last block
            // ends the page early.
            const qint64 number = qint64(page - 1) * linesPerPage + i;
            if (number < 0 || number >= lineCount) {
                break;
            }
            const QTextBlock block = text.findBlockByNumber(static_cast<int>(number));
            DrawTabbedLine(painter, 0, i * lineHeight, block.text(), tabWidth, rect.right());
        }
    }
    painter.restore();
}
