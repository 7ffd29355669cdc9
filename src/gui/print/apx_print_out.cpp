/*
 * Prints a window page by page, either by letting it paint its own pages or by fitting its picture
 * onto the page. BeginPrinting estimates the page count from a line height and the painter's size
 * limit, HasPage answers from that range, and PrintPage draws a single page. Both BeginPrinting
 * and PrintPage bracket their work with FitWindowToPage and RestoreWindow, which change and put
 * back the window's size and the device context's mapping, so the two calls must stay paired.
 */
#include "gui/print/apx_print_out.h"

#include "platform/dc.h"
#include "platform/print_page_painter.h"
#include "platform/print_picture_source.h"
#include "platform/printer.h"
#include "platform/view.h"

#include <QPainter>

#include <cmath>

namespace {

// a * b / c rounded to nearest; -1 when c is 0.
int MulDiv(int a, int b, int c) {
    // The product is formed in double, as a * b could overflow an int. For example, 4960 pixels at
    // 600 dpi become 4960 * 96 / 600 = 793.6, so 794, on a 96 dpi screen.
    if (c == 0) {
        return -1;
    }
    return static_cast<int>(std::lround(static_cast<double>(a) * b / c));
}

// The widget itself is asked first, then the view attached to it, so either may implement the
// interface. Null means that neither does.
template <class Interface> Interface* FindInterface(QWidget* window) {
    if (window == nullptr) {
        return nullptr;
    }
    if (auto* found = dynamic_cast<Interface*>(window)) {
        return found;
    }
    return dynamic_cast<Interface*>(platform::View::FromWindow(window));
}

} // namespace

APXPrintOut::APXPrintOut(platform::Printer& printer, const QString& title, QWidget* window,
                         bool scale)
    : platform::Printout(title), printedWindow(window), scaleToPage(scale), printer(&printer),
      pageMapMode(platform::kMmAnisotropic) {}

platform::PrintPagePainter* APXPrintOut::PagePainter() const {
    return FindInterface<platform::PrintPagePainter>(printedWindow.data());
}

platform::PrintPictureSource* APXPrintOut::PictureSource() const {
    return FindInterface<platform::PrintPictureSource>(printedWindow.data());
}

void APXPrintOut::GetDialogInfo(int& minPage, int& maxPage, int& selFromPage, int& selToPage) {
    // The print dialog offers no page range.
    minPage = 0;
    maxPage = 0;
    selFromPage = 0;
    selToPage = 0;
}

// Returns the page area in screen-resolution units, so that text laid out for the screen keeps its
// physical size on paper. Without scaling it is the window's own size. An empty rect means there
// is no device context or window, and nothing was changed.
QRect APXPrintOut::FitWindowToPage() {
    platform::Dc* dc = GetDc();
    QWidget* window = printedWindow.data();
    if (dc == nullptr || window == nullptr) {
        return QRect();
    }
    const QSize screenDpi(window->logicalDpiX(), window->logicalDpiY());
    const QSize printerDpi = dc->LogPixels();
    savedWindowRect = window->geometry();
    QRect rect(QPoint(0, 0), window->size());
    if (scaleToPage) {
        savedMapMode = dc->SetMapMode(pageMapMode);
        savedViewportExtent = dc->SetViewportExt(PageSize());
        rect.setWidth(MulDiv(PageSize().width(), screenDpi.width(), printerDpi.width()));
        rect.setHeight(MulDiv(PageSize().height(), screenDpi.height(), printerDpi.height()));
        savedWindowExtent = dc->SetWindowExt(rect.size());
    }
    fitted_ = true;
    // A picture is fitted onto the page as it is; its window need not change.
    windowResized_ = PictureSource() == nullptr;
    // Updates are turned off before resizing so the temporary page size is not painted on screen.
    if (windowResized_) {
        window->setUpdatesEnabled(false);
        window->resize(rect.size());
    }
    return rect;
}

void APXPrintOut::RestoreWindow() {
    // The flag makes a second call, or one after a failed fit, harmless: the saved values would
    // otherwise be stale or never set.
    if (!fitted_) {
        return;
    }
    fitted_ = false;
    if (QWidget* window = printedWindow.data(); window != nullptr && windowResized_) {
        window->resize(savedWindowRect.size());
        window->setUpdatesEnabled(true);
    }
    if (platform::Dc* dc = GetDc(); dc != nullptr && scaleToPage) {
        dc->SetWindowExt(savedWindowExtent);
        dc->SetViewportExt(savedViewportExtent);
        dc->SetMapMode(savedMapMode);
    }
}

void APXPrintOut::BeginPrinting() {
    platform::PrintPageRange& pages = printer->Pages();
    const QRect page = FitWindowToPage();
    int linesPerPage = 1;
    if (platform::Dc* dc = GetDc(); dc != nullptr && printedWindow) {
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(12);
        font.setWeight(QFont::Normal);
        if (printedWindow->testAttribute(Qt::WA_SetFont)) {
            font = printedWindow->font();
        }
        const QFont old = dc->SelectFont(font);
        platform::TextMetrics metrics;
        const int lineHeight =
            dc->GetTextMetrics(metrics) ? metrics.height + metrics.externalLeading : 10;
        dc->SelectFont(old);
        // Rounded to the nearest line: a height of 1056 with 15-unit lines gives 70. A line height
        // of 0 gives -1, which the check below turns away before the division.
        linesPerPage = MulDiv(page.height(), 1, lineHeight);
    }
    pages.minPage = 1;
    pages.maxPage = 1;
    if (platform::PrintPagePainter* painter = PagePainter();
        painter != nullptr && linesPerPage > 0) {
        // An upper estimate taken from the size limit, not from the text: a limit of 32000 at 70
        // lines per page gives 457 + 1 = 458 pages.
        pages.maxPage = painter->PrintSizeLimit().height() / linesPerPage + 1;
    }
    RestoreWindow();
    platform::Printout::BeginPrinting();
}

bool APXPrintOut::HasPage(int page) {
    const platform::PrintPageRange& pages = printer->Pages();
    return pages.minPage <= page && page <= pages.maxPage;
}

void APXPrintOut::PrintPage(int page, QRect& band, unsigned) {
    platform::Dc* dc = GetDc();
    if (dc == nullptr || !printedWindow) {
        return;
    }
    FitWindowToPage();
    if (scaleToPage) {
        // The conversion depends on the mapping FitWindowToPage has just set, so it comes after
        // that call, and the way back comes before RestoreWindow.
        band = dc->DPtoLP(band);
    }
    platform::PrintPageRange& pages = printer->Pages();
    const int savedFrom = pages.fromPage;
    const int savedTo = pages.toPage;
    // Narrowed to one page for the painter, then put back. The painter gets the printer's own
    // range by reference, so a minPage or maxPage it writes stays and decides what HasPage answers
    // next.
    pages.fromPage = page;
    pages.toPage = page;
    if (platform::PrintPagePainter* painter = PagePainter()) {
        painter->PaintPrintPages(dc->Painter(), band, pages);
    } else if (platform::PrintPictureSource* source = PictureSource()) {
        PrintPicture(*source, band);
    }
    pages.fromPage = savedFrom;
    pages.toPage = savedTo;
    if (scaleToPage) {
        band = dc->LPtoDP(band);
    }
    RestoreWindow();
}

void APXPrintOut::PrintPicture(const platform::PrintPictureSource& source, const QRect& rect) {
    const QImage picture = source.PictureForPrinting();
    if (picture.isNull() || rect.isEmpty()) {
        return;
    }
    // As large as the page allows with the aspect ratio kept, centred on the page.
    const QSize fitted = picture.size().scaled(rect.size(), Qt::KeepAspectRatio);
    // Half the spare space goes on each side: an 800 by 600 picture in a 1000 by 1400 area becomes
    // 1000 by 750, placed 325 below the top.
    const QRect dest(QPoint(rect.left() + (rect.width() - fitted.width()) / 2,
                            rect.top() + (rect.height() - fitted.height()) / 2),
                     fitted);
    // Drawn again for the pixels the page area has, where the source can (a work view).
    GetDc()->StretchImage(dest, source.PictureForPage(GetDc()->DevicePixelsOf(dest)));
}
