#pragma once
// The print preview: a borderless window laid over the main frame's client area (its
// control bars and status bar included), with a control bar at the top and one or two
// pages below it that show the view's printout as the printer would print it. The
// printer's page fields hold the pages shown. Done ends the modal loop that
// PreviewActiveView runs; Print hands the print command to the main frame's client. The
// pages have the paper's shape and fit the window, or are zoomed in steps from a fifth of
// their printed size to four times it, in a scrolled area.

#include "platform/command_target.h"

#include <QPointer>
#include <QSize>
#include <QWidget>

#include <memory>

class APXPrintOut;
class QEventLoop;
class QLabel;
class QScrollArea;

namespace platform {
class ControlBar;
class LayoutWindow;
class PreviewPage;
class Printer;
} // namespace platform

class PreviewWindow : public QWidget, public platform::CommandTarget {
    Q_OBJECT
public:
    // parent: the main frame (not a Qt parent: the frame is disabled while the preview runs).
    // layoutClient becomes this window's client, owned by it.
    PreviewWindow(QWidget* parent, platform::Printer& printer, QWidget* previewedWindow,
                  const QString& title, platform::LayoutWindow* layoutClient);
    ~PreviewWindow() override;

    // Makes the first page window and shows the preview.
    void Create();
    // Runs the modal loop with the main frame disabled; the result Done gave (2).
    int Execute();

    void PreviousPage();
    void NextPage();
    void OnePage();
    void TwoPages();
    void ClosePreview();
    // Zoom In and Zoom Out step through the zoom steps from the size shown; Fit Page
    // fits the pages shown into the window again.
    void ZoomIn();
    void ZoomOut();
    void FitPage();
    // Screen pixels per printed pixel of the pages shown.
    double PageScale() const;
    // The size shown over the size printed (1: as large as on paper, on this screen).
    double ShownZoom() const;
    bool FitsPage() const { return zoom_ <= 0.0; }
    void PrintFromPreview();
    void UpdatePageText();
    // Sets the bar's buttons from this window's enablers.
    void UpdateGadgets();

    platform::ControlBar* Bar() const { return previewBar; }
    platform::PreviewPage* FirstPage() const { return firstPage.get(); }
    platform::PreviewPage* SecondPage() const { return secondPage.get(); }
    QString PageText() const;
    QSize PrintExtent() const { return printExtent; }
    QSize PaperSize() const { return paperSize; }

    QPointer<QWidget> previewedWindow;
    platform::ControlBar* previewBar = nullptr;
    std::unique_ptr<platform::PreviewPage> firstPage;
    std::unique_ptr<platform::PreviewPage> secondPage;
    platform::Printer* printer;
    QSize printExtent;
    QSize printerDpi;
    QSize paperSize;
    QRect printableRect;
    std::unique_ptr<APXPrintOut> printout;
    platform::LayoutWindow* layoutClient;

protected:
    void SetupWindow();
    void closeEvent(QCloseEvent* event) override;
    // Ctrl+wheel over the pages zooms; the scrolled area's resizes refit the pages.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildBar();
    void RegisterCommands();
    void LayOutPages();
    void SetZoom(double zoom);
    void AddShortcuts();
    std::unique_ptr<platform::PreviewPage> MakePage(int page);

    QWidget* parentFrame_;
    QLabel* pageText_ = nullptr;
    int exclusiveDown_ = 0;
    QEventLoop* loop_ = nullptr;
    QScrollArea* scroller_ = nullptr;
    // 0 fits the pages into the window; otherwise the size shown over the size printed.
    double zoom_ = 0.0;
};
