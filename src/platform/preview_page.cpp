/*
 * Paints one printout page scaled to the widget, making the same sequence of printout calls as a
 * real print run. Each paint is a complete run, begun and ended here.
 */
#include "platform/preview_page.h"

#include "platform/dc.h"
#include "platform/printout.h"

#include <QPainter>

namespace platform {

PreviewPage::PreviewPage(QWidget* parent, Printout& printout, QSize printExtent, QSize printerDpi,
                         int page)
    : QWidget(parent), printout_(printout), printExtent_(printExtent), printerDpi_(printerDpi),
      page_(page) {}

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
    // An empty extent would divide by zero in the scale below.
    if (printExtent_.isEmpty() || !printout_.HasPage(page_)) {
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // The axes scale separately: an extent of 2000 by 3000 in a 400 by 750 widget gives 0.2 and
    // 0.25.
    const QTransform toWindow = QTransform::fromScale(double(width()) / printExtent_.width(),
                                                      double(height()) / printExtent_.height());
    Dc dc(painter, printExtent_, printerDpi_, toWindow);
    printout_.SetPrintParams(&dc, printExtent_);
    printout_.BeginPrinting();
    printout_.BeginDocument(page_, page_, 0);
    QRect band(QPoint(0, 0), printExtent_);
    painter.setClipRect(QRect(QPoint(0, 0), printExtent_));
    printout_.PrintPage(page_, band, 0);
    printout_.EndDocument();
    printout_.EndPrinting();
    // The Dc is local, so the printout must not keep a pointer to it.
    printout_.SetPrintParams(nullptr, printExtent_);
    emit pagePainted();
}

} // namespace platform
