#pragma once
// Printing a script's lines page by page: as many lines as fit the page's height in the
// given font, tabs expanded to stops every eight average character widths, long lines
// clipped at the page's right edge. No header, footer or margin of its own.

#include <QFont>
#include <QRect>

class QPainter;
class QTextDocument;

namespace platform {
struct PrintPageRange;
}

// The lines of text that fit one page of height pageHeight in font (at least one line
// height is assumed); 0 when not even one fits.
int LinesPerPage(QPainter& painter, const QFont& font, int pageHeight);

// Paints pages range.fromPage to range.toPage of text onto painter within rect, after
// setting range.minPage to 1 and range.maxPage to the page count (lines / lines per
// page + 1). Does nothing for an empty rect.
void PaintScriptPages(QPainter& painter, const QRect& rect, const QTextDocument& text,
                      const QFont& font, platform::PrintPageRange& range);

// Draws line at (x, top) with its tabs expanded to stops tabWidth apart from x; what
// would start at or beyond right is left out.
void DrawTabbedLine(QPainter& painter, int x, int top, const QString& line, int tabWidth,
                    int right);
