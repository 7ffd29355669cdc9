#pragma once
// The contract between a printout and a view that paints its own printed pages. While a
// print or preview run is in progress the printout stretches the view's window to the
// page (no larger than PrintSizeLimit), then calls PaintPrintPages with the page it
// wants in range.fromPage and range.toPage. A view finds out how many pages it has only
// when it paints, so it may correct range.minPage and range.maxPage there; the printout
// reads them again after each page.

#include <QRect>
#include <QSize>

class QPainter;

namespace platform {

// The page fields of the printer setup, 1-based. -1 in fromPage or toPage stands for 1.
struct PrintPageRange {
    int fromPage = -1;
    int toPage = -1;
    int minPage = 1;
    int maxPage = 1;
};

class PrintPagePainter {
public:
    virtual ~PrintPagePainter() = default;

    // The largest size the view's window may take; during a print run it is large enough
    // for any page, and it is also the height a first page-count estimate starts from.
    virtual QSize PrintSizeLimit() const = 0;
    // Paints the pages range.fromPage to range.toPage onto painter, whose logical
    // coordinates cover rect (one page); may set range.minPage and range.maxPage.
    virtual void PaintPrintPages(QPainter& painter, const QRect& rect, PrintPageRange& range) = 0;
};

} // namespace platform
