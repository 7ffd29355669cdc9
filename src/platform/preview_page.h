#pragma once
// One page of a print preview: the sheet of paper, white, with the printout's page painted
// scaled into its printable area, through a device context that keeps the printer's page
// size and resolution, so that lines and page breaks fall as on the printed page. A page
// the printout does not have stays white.

#include <QSize>
#include <QWidget>

namespace platform {

class Printout;

class PreviewPage : public QWidget {
    Q_OBJECT
public:
    // printExtent and printerDpi: the printer's printable area (pixels) and resolution;
    // paper: the sheet's size and the printable area's place on it (pixels). An empty
    // paper is the printable area itself.
    PreviewPage(QWidget* parent, Printout& printout, QSize printExtent, QSize printerDpi, int page,
                QSize paperSize = QSize(), QPoint printableOrigin = QPoint());

    int PageNumber() const { return page_; }
    // Shows page (repaints).
    void SetPageNumber(int page);

    // Paints the page as this window shows it, at its current size.
    void PaintPage(QPainter& painter);

signals:
    // A page was drawn; the printout may have learned its page count from it.
    void pagePainted();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Printout& printout_;
    QSize printExtent_;
    QSize printerDpi_;
    QSize paperSize_;
    QPoint printableOrigin_;
    int page_;
};

} // namespace platform
