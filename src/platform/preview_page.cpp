/*
 * Repaints by running a whole one-page print job into the widget: each paint sets up a Dc, then
 * takes the printout through begin, page and end.
 */
#include "platform/preview_page.h"

#include "platform/dc.h"
#include "platform/printout.h"

#include <QPainter>

namespace platform {

// With no paper size the sheet is the printable area, so an origin passed along with it is
// dropped.
PreviewPage::PreviewPage(QWidget* parent, Printout& printout, QSize printExtent, QSize printerDpi,
                         int page, QSize paperSize, QPoint printableOrigin)
    : QWidget(parent), printout_(printout), printExtent_(printExtent), printerDpi_(printerDpi),
      paperSize_(paperSize.isEmpty() ? printExtent : paperSize),
      printableOrigin_(paperSize.isEmpty() ? QPoint() : printableOrigin), page_(page) {}

void PreviewPage::SetPageNumber(int page) {
    page_ = page;
    update();
}

void PreviewPage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintPage(painter);
}

void PreviewPage::PaintPage(QPainter& painter) {
    painter.fillRect(rect(), Qt::white);
    // The paper size is a divisor below, so an empty one must stop here.
    if (printExtent_.isEmpty() || paperSize_.isEmpty() || !printout_.HasPage(page_)) {
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // Printer pixels of the printable area, moved to their place on the sheet, scaled to
    // this window.
    const QTransform toWindow =
        QTransform::fromTranslate(printableOrigin_.x(), printableOrigin_.y()) *
        QTransform::fromScale(double(width()) / paperSize_.width(),
                              double(height()) / paperSize_.height());
    // The shift comes before the scaling: with an origin of 100 on a sheet 2400 wide shown 600
    // wide, printer pixel 0 lands at 25.
    Dc dc(painter, printExtent_, printerDpi_, toWindow);
    printout_.SetPrintParams(&dc, printExtent_);
    printout_.BeginPrinting();
    printout_.BeginDocument(page_, page_, 0);
    QRect band(QPoint(0, 0), printExtent_);
    painter.setClipRect(QRect(QPoint(0, 0), printExtent_));
    printout_.PrintPage(page_, band, 0);
    printout_.EndDocument();
    printout_.EndPrinting();
    // dc is a local, so the printout must let go of it before this returns.
    printout_.SetPrintParams(nullptr, printExtent_);
    emit pagePainted();
}

} // namespace platform
