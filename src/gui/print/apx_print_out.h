#pragma once
// The printout of a view. For each page it stretches the view's window to the size of the
// page, maps one logical unit of the printer's device context to one screen pixel of that
// window and has the view paint the page (the printer's page fields name it). A view that
// prints as one picture gets its picture fitted onto a single page instead, and its window
// keeps its size.

#include "platform/printout.h"

#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

namespace platform {
class Printer;
class PrintPagePainter;
class PrintPictureSource;
} // namespace platform

class APXPrintOut : public platform::Printout {
public:
    APXPrintOut(platform::Printer& printer, const QString& title, QWidget* window, bool scale);

    void GetDialogInfo(int& minPage, int& maxPage, int& selFromPage, int& selToPage) override;
    // Estimates the page count, then the base step.
    void BeginPrinting() override;
    bool HasPage(int page) override;
    void PrintPage(int page, QRect& band, unsigned flags) override;

    // Fits the view's window to the page; the page rectangle in logical units.
    QRect FitWindowToPage();
    void RestoreWindow();

    QPointer<QWidget> printedWindow;
    bool scaleToPage;
    platform::Printer* printer;
    int pageMapMode;
    int savedMapMode = 0;
    QSize savedViewportExtent;
    QSize savedWindowExtent;
    QRect savedWindowRect;

private:
    platform::PrintPagePainter* PagePainter() const;
    platform::PrintPictureSource* PictureSource() const;
    void PrintPicture(const platform::PrintPictureSource& source, const QRect& rect);

    bool fitted_ = false;
    bool windowResized_ = false;
};
