#pragma once
// The view of POV-Ray scene scripts: a text editor with search over the script file,
// the Render command (the render settings dialog, then word that rendering inside the
// program is not available), and the script's printed pages.

#include "platform/edit_view.h"
#include "platform/print_page_painter.h"

#include <functional>

class QBPOVEditView : public platform::EditView, public platform::PrintPagePainter {
    Q_OBJECT
public:
    static constexpr const char* kViewName = "0 - POVEditView";
    static constexpr int kPrintSizeLimit = 32000;

    explicit QBPOVEditView(platform::TextFileDocument& document, QWidget* parent = nullptr);

    const char* GetViewName() const override { return kViewName; }

    // Runs the render settings dialog; after Render, says rendering is disabled.
    void RenderScript();

    // During a print run 32000 by 32000, so the printout can stretch the window to any
    // page; otherwise the window's own limit.
    QSize ReportPrintSize() const;
    // Paints the pages in range for the printer; nothing outside a print run.
    void PaintPageLines(QPainter& painter, const QRect& rect, platform::PrintPageRange& range);

    QSize PrintSizeLimit() const override { return ReportPrintSize(); }
    void PaintPrintPages(QPainter& painter, const QRect& rect,
                         platform::PrintPageRange& range) override {
        PaintPageLines(painter, rect, range);
    }

    // Set by the application: whether a print or preview run is in progress.
    static std::function<bool()> printingInProgress;
};
