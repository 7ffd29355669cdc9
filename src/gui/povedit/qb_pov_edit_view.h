#pragma once
// The view of POV-Ray scene scripts: a text editor with search over the script file, POV-Ray
// colouring and line numbers, Go to Line, the caret's place in the status bar, the Render
// command (the render settings dialog, then a POV-Ray run of the saved script whose picture
// opens in an image view, and whose errors take the caret to their line), and the script's
// printed pages.

#include "gui/povedit/pov_render_job.h"
#include "platform/edit_view.h"
#include "platform/print_page_painter.h"

#include <QPointer>

#include <functional>

class LineNumberGutter;
class PovHighlighter;

class QBPOVEditView : public platform::EditView, public platform::PrintPagePainter {
    Q_OBJECT
public:
    static constexpr const char* kViewName = "0 - POVEditView";
    static constexpr int kPrintSizeLimit = 32000;

    explicit QBPOVEditView(platform::TextFileDocument& document, QWidget* parent = nullptr);
    ~QBPOVEditView() override;

    const char* GetViewName() const override { return kViewName; }

    // Runs the render settings dialog; after Render, renders the saved script with povray
    // when it is installed (asking to save changes first), else says rendering is not
    // available and how to install POV-Ray.
    void RenderScript();
    // The render under way, or null.
    PovRenderJob* RenderJob() const { return renderJob_; }

    // Asks for a line number and moves the caret there.
    void CmGoToLine();
    // Moves the caret to the start of line (1-based, clamped to the script) and shows it.
    void GoToLine(int line);
    // The caret's line and column (1-based; a tab counts as one column).
    int CaretLine() const;
    int CaretColumn() const;
    // "Ln 3, Col 7": what the status bar shows while this view is active.
    QString CaretPlaceText() const;
    // The status bar's view pane shows the caret's place.
    QString StatusText() const override { return CaretPlaceText(); }

    LineNumberGutter* Gutter() const { return gutter_; }
    PovHighlighter* Highlighter() const { return highlighter_; }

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

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // A new palette (a dark one, say) recolours the script and the gutter.
    void changeEvent(QEvent* event) override;

private:
    // The syntax and gutter colours for the palette's editor background.
    void FollowPalette();
    // Whether the script on disk is what is to be rendered: saves changes when the user
    // agrees. False when there is nothing to render.
    bool SavedForRender();
    void RenderDone(const PovRenderOutcome& outcome);
    // Takes the caret to the first error with a place, opening its file when it is not
    // this script; returns the view now showing it (this one when there is no place).
    QBPOVEditView* ShowErrorPlace(const PovRenderOutcome& outcome);
    void PaintLineNumbers(QPainter& painter, const QRect& rect);
    void UpdateGutterWidth();

    void ShowSearchWrapped(bool down);
    // POV-Ray's warnings from a render that succeeded, in the status bar: they block nothing.
    void ShowRenderWarnings(const QString& warnings);

    PovHighlighter* highlighter_ = nullptr; // a child of the text document
    LineNumberGutter* gutter_ = nullptr;
    QPointer<PovRenderJob> renderJob_;
};
