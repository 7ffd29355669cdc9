/*
 * Lets a POV-Ray script be edited with coloured text and numbered lines, rendered through the
 * povray program, and printed. A render runs from RenderScript through the size dialog, the save
 * question and PovRenderJob::Start, then comes back later in RenderDone, which shows the picture
 * or leads the user to the first reported error. renderJob_ ties the two ends together: while it
 * is set, the Render command is disabled and a second run is refused. The main window's status bar
 * is shared, so wrap notices and render warnings are taken away by comparing text before clearing.
 * Colouring is prepared block by block just before each paint.
 */
#include "gui/povedit/qb_pov_edit_view.h"

#include "gui/dialogs/dialog_transfer.h"
#include "gui/dialogs/shaded_look.h"
#include "gui/povedit/line_number_gutter.h"
#include "gui/povedit/pov_highlighter.h"
#include "gui/povedit/pov_render_job.h"
#include "gui/povedit/qb_pov_render_dlg.h"
#include "gui/povedit/script_colours.h"
#include "gui/povedit/script_page_painter.h"
#include "platform/application.h"
#include "platform/command_ids.h"
#include "platform/dialog.h"
#include "platform/doc_manager.h"
#include "platform/mdi_frame.h"
#include "platform/message_box.h"
#include "platform/resource_loader.h"
#include "platform/status_bar.h"
#include "platform/text_file_document.h"
#include "resources/resource_ids.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QTextBlock>

namespace {

// Marked here for the translators but looked up where it is shown; the context given to
// translate() there must stay the same as this one, or the lookup finds nothing.
constexpr const char* kDisabledCaption = QT_TRANSLATE_NOOP("QBPOVEditView", "POVRay v2.2 Disabled");
constexpr const char* kDisabledText =
    QT_TRANSLATE_NOOP("QBPOVEditView", "Sorry, Our gorgeous POVRay Multithreader/in Window "
                                       "Renderer is disabled, the POVRay Team won't let us "
                                       "include it!");

// Controls of the Go to Line dialog.
enum : int { kGoToLineEdit = 331, kGoToLineLabel = 332 };

// Calling an empty std::function throws, so an unset hook is tested for first and counts as not
// printing.
bool Printing() {
    return QBPOVEditView::printingInProgress && QBPOVEditView::printingInProgress();
}

// The fixed name stands in when there is no application object or its name is empty, so a message
// box has a caption in either case.
QString AppName() {
    const platform::Application* app = platform::Application::Current();
    return app != nullptr && !app->Name().isEmpty() ? app->Name() : QStringLiteral("Pebble Yard");
}

// Null when there is no application, main window or status bar; callers test the result before
// using it.
platform::StatusBar* MainStatusBar() {
    const platform::Application* app = platform::Application::Current();
    platform::MdiFrame* frame = app != nullptr ? app->GetMainWindow() : nullptr;
    return frame != nullptr ? frame->GetStatusBar() : nullptr;
}

platform::DocManager* Manager() {
    platform::Application* app = platform::Application::Current();
    return app != nullptr ? &app->GetDocManager() : nullptr;
}

// The note of the last render's warnings, whichever script view rendered: the next render
// takes it away.
QString& RenderWarningsNote() {
    // Made at the first call and handed out by reference, so that ShowRenderWarnings can assign
    // through the function.
    static QString note;
    return note;
}

// Begins with the widget itself and climbs its parents; null when the widget is not inside an MDI
// window.
QMdiSubWindow* FrameOf(QWidget* widget) {
    for (QWidget* up = widget; up != nullptr; up = up->parentWidget()) {
        if (auto* frame = qobject_cast<QMdiSubWindow*>(up)) {
            return frame;
        }
    }
    return nullptr;
}

} // namespace

// One hook for all script views, asked through Printing() by both the print size and the page
// painting.
std::function<bool()> QBPOVEditView::printingInProgress;

// The parameter hides the editor's own document() method, hence this->document(): the highlighter
// works on the QTextDocument, not on the platform's file document.
QBPOVEditView::QBPOVEditView(platform::TextFileDocument& document, QWidget* parent)
    : platform::EditView(document, parent),
      highlighter_(new PovHighlighter(*this->document(), DefaultPovColours())),
      gutter_(new LineNumberGutter(*this, [this](QPainter& painter, const QRect& rect) {
          PaintLineNumbers(painter, rect);
      })) {
    OnCommand(res::kCmdRenderPovray, [this] { RenderScript(); });
    OnCommandEnable(res::kCmdRenderPovray,
                    [this](platform::CommandEnabler& e) { e.Enable(renderJob_ == nullptr); });
    OnCommand(res::kCmdGoToLine, [this] { CmGoToLine(); });
    connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { UpdateGutterWidth(); });
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& rect, int dy) {
        // A non-zero dy means the text scrolled, so the gutter shifts by the same amount to stay
        // level with it. Otherwise the strip beside the changed area is repainted: a rect at y 40
        // and 16 high repaints the gutter from 40 to 56.
        if (dy != 0) {
            gutter_->scroll(0, dy);
        } else {
            gutter_->update(0, rect.y(), gutter_->width(), rect.height());
        }
    });
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        // The caret's line number is drawn bold.
        gutter_->update();
        // A wrap notice speaks of the find that went round, not of the caret's later moves.
        platform::StatusBar* bar = MainStatusBar();
        // The hint is cleared if it is one of the two wrap notices; a hint put there for something
        // else stays.
        if (bar != nullptr &&
            (bar->HintText() == platform::LoadString(res::kStrSearchWrappedToStart) ||
             bar->HintText() == platform::LoadString(res::kStrSearchWrappedToEnd))) {
            bar->SetHintText(QString());
        }
    });
    connect(this, &platform::EditView::searchWrapped, this, &QBPOVEditView::ShowSearchWrapped);
    // The signal reports later changes of the line count, so the width for the starting text has
    // to be set by hand.
    UpdateGutterWidth();
    FollowPalette();
}

// Needs highlighter_ and gutter_ to exist. Text and gutter colours both come from the same
// background, so they change together; the gutter is a separate widget and needs its own update.
void QBPOVEditView::FollowPalette() {
    const QColor background = palette().color(QPalette::Base);
    highlighter_->SetColours(PovColoursFor(background));
    const GutterColours gutter = GutterColoursFor(background, palette().color(QPalette::Text));
    gutter_->background = gutter.background;
    gutter_->numberColour = gutter.number;
    gutter_->update();
    viewport()->update();
}

void QBPOVEditView::changeEvent(QEvent* event) {
    platform::EditView::changeEvent(event);
    // FollowPalette reads the palette but does not set it, so it does not raise this event again.
    if (event->type() == QEvent::PaletteChange) {
        FollowPalette();
    }
}

QBPOVEditView::~QBPOVEditView() = default;

// ---- Render ---------------------------------------------------------------------------

void QBPOVEditView::RenderScript() {
    // Keeps to one run per view even when the call does not pass through the command's enabling.
    if (renderJob_ != nullptr) {
        return;
    }
    // The last render's warnings are not this one's.
    platform::StatusBar* bar = MainStatusBar();
    // Cleared if the bar still shows the text stored by the last render; a note set since by
    // something else is left alone.
    if (bar != nullptr && !RenderWarningsNote().isEmpty() && bar->Note() == RenderWarningsNote()) {
        bar->SetNote(QString());
    }
    // Looked up before the dialog but judged after it: a user who cancels the dialog is not told
    // that povray is missing.
    const QString povray = FindPovray();
    {
        QBPOVRenderDlg dialog(this);
        if (dialog.Execute() != platform::kIdOk) {
            return;
        }
    }
    if (povray.isEmpty()) {
        platform::MessageBox(this,
                             QCoreApplication::translate("QBPOVEditView", kDisabledText) +
                                 QStringLiteral("\n\n") + PovrayMissingText(),
                             QCoreApplication::translate("QBPOVEditView", kDisabledCaption),
                             platform::kMbOk | platform::kMbIconStop);
        return;
    }
    PovRenderRequest request;
    // The size is read from the dialog class, not the dialog object, which is already gone here.
    // False means the size is out of range, and nothing has been saved or started yet.
    if (!QBPOVRenderDlg::ChosenSize(request.width, request.height)) {
        platform::MessageBox(this, QBPOVRenderDlg::SizeRangeText(), AppName(),
                             platform::kMbOk | platform::kMbIconExclamation);
        return;
    }
    // Must come before the path is read, since an untitled script has no path until this saves it.
    if (!SavedForRender()) {
        return;
    }
    const QString path = QFileInfo(GetDocument().GetDocPath()).absoluteFilePath();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        platform::MessageBox(this,
                             platform::LoadString(res::kStrRenderUnreadable)
                                 .arg(QDir::toNativeSeparators(path), file.errorString()),
                             AppName(), platform::kMbOk | platform::kMbIconExclamation);
        return;
    }
    // The bytes come from the disk, not from the editor, so answering No to the save question
    // renders the script as last saved.
    request.scene = file.readAll();
    request.workingFolder = QFileInfo(path).absolutePath();
    // The same absolute form that ShowErrorPlace builds for its own document; its comparison
    // relies on the two matching.
    request.sceneSource = path;
    request.quality = QBPOVRenderDlg::qualityIndex;
    request.script = true;
    request.subject = QCoreApplication::translate("PovRenderJob", "the script");
    // Just the last extension is replaced: "blob.v2.pov" gives "blob.v2.tga".
    request.pictureTitle = QFileInfo(path).completeBaseName() + QStringLiteral(".tga");
    QString whyNot;
    PovRenderJob* job = PovRenderJob::Start(this, povray, request, whyNot);
    if (job == nullptr) {
        platform::MessageBox(this, whyNot, AppName(),
                             platform::kMbOk | platform::kMbIconExclamation);
        return;
    }
    renderJob_ = job;
    // The QPointer turns null when the view is destroyed, so a later outcome is dropped instead of
    // reaching a dead view.
    job->done = [view = QPointer<QBPOVEditView>(this)](const PovRenderOutcome& outcome) {
        if (view != nullptr) {
            view->RenderDone(outcome);
        }
    };
}

// True means the file on disk is what the user wants rendered: it was unchanged, has just been
// saved, or the user chose the older saved state. False abandons the render.
bool QBPOVEditView::SavedForRender() {
    platform::Document& doc = GetDocument();
    const bool untitled = doc.GetDocPath().isEmpty();
    if (!untitled && !doc.IsDirty()) {
        return true;
    }
    // An untitled script has no saved state to render instead: the question offers OK
    // (save it) and Cancel, and names it as its window does.
    const QString text =
        untitled ? platform::LoadString(res::kStrRenderSaveUntitled)
                       .arg(doc.GetTitle().isEmpty() ? platform::LoadString(res::kStrUntitled)
                                                     : doc.GetTitle())
                 : platform::LoadString(res::kStrRenderSaveFirst)
                       .arg(QDir::toNativeSeparators(doc.GetDocPath()));
    const int answer = platform::MessageBox(
        this, text, AppName(),
        (untitled ? platform::kMbOkCancel : platform::kMbYesNoCancel) | platform::kMbIconQuestion);
    if (answer == platform::kIdCancelAnswer) {
        return false;
    }
    if (answer == platform::kIdNo) {
        // The script as it was last saved.
        return true;
    }
    if (untitled) {
        // Save As belongs to the document manager, which saves the active document.
        platform::DocManager* manager = Manager();
        const platform::Application* app = platform::Application::Current();
        // Save As acts on the active document, so it is run when that is this one; otherwise
        // another script would be saved in its place.
        if (manager != nullptr && app != nullptr && app->GetMainWindow() != nullptr &&
            manager->ActiveDocument() == &doc) {
            app->GetMainWindow()->ExecuteCommand(platform::kCmFileSaveAs);
        }
        // Success is read from the document itself: a Save As that was dismissed leaves the path
        // empty, and the render is given up.
        return !doc.GetDocPath().isEmpty() && !doc.IsDirty();
    }
    return SaveText();
}

void QBPOVEditView::RenderDone(const PovRenderOutcome& outcome) {
    // The job deletes itself after reporting, so the pointer is dropped first; this also enables
    // the Render command again.
    renderJob_ = nullptr;
    switch (outcome.kind) {
    case PovRenderOutcome::Kind::Rendered:
        if (!ShowRenderedPicture(this, outcome)) {
            platform::MessageBox(
                this,
                QCoreApplication::translate("QBPOVEditView",
                                            "The picture POV-Ray rendered cannot be shown."),
                AppName(), platform::kMbOk | platform::kMbIconExclamation);
        }
        // Reached whether or not the picture could be shown, so the warnings are not lost with it.
        ShowRenderWarnings(outcome.warnings);
        break;
    case PovRenderOutcome::Kind::Failed: {
        // The place is shown before the message, so the box opens over the view that holds the
        // faulty line, which may be another script's.
        QBPOVEditView* shown = ShowErrorPlace(outcome);
        platform::MessageBox(shown, outcome.message, AppName(),
                             platform::kMbOk | platform::kMbIconStop);
        break;
    }
    case PovRenderOutcome::Kind::Cancelled:
        break;
    }
}

// The result is not null: without a place, or when its file cannot be shown in a script view, it
// is this view.
QBPOVEditView* QBPOVEditView::ShowErrorPlace(const PovRenderOutcome& outcome) {
    if (outcome.places.empty()) {
        return this;
    }
    // The caret goes to the first place; the message carries the reported errors.
    const PovRenderErrorPlace& place = outcome.places.front();
    QBPOVEditView* target = nullptr;
    const QString own = QFileInfo(GetDocument().GetDocPath()).absoluteFilePath();
    if (place.file == own) {
        target = this;
    } else if (platform::DocManager* manager = Manager()) {
        // A document that is already open is used as it is, so the same file is not opened twice.
        platform::Document* document = manager->FindDocument(place.file);
        if (document == nullptr && QFileInfo(place.file).isFile() &&
            GetDocument().GetTemplate() != nullptr) {
            // An included file opens as a script, whatever its extension.
            document = manager->CreateDoc(*GetDocument().GetTemplate(), place.file);
        }
        if (document != nullptr) {
            for (platform::View* view : document->Views()) {
                if (auto* script = dynamic_cast<QBPOVEditView*>(view)) {
                    target = script;
                    break;
                }
            }
        }
    }
    if (target == nullptr) {
        return this;
    }
    // The window is brought to the front before the focus is set, so that typing goes to the
    // window the user sees.
    if (QMdiSubWindow* frame = FrameOf(target)) {
        if (QMdiArea* area = frame->mdiArea()) {
            area->setActiveSubWindow(frame);
        }
    }
    target->GoToLine(place.line);
    target->setFocus();
    return target;
}

// ---- Go to Line, caret place, search wrap -----------------------------------------------

void QBPOVEditView::CmGoToLine() {
    platform::Dialog dialog(this, res::kDialogGoToLine);
    LimitEditText(dialog, kGoToLineEdit);
    ApplyShadedLook(dialog);
    const int lines = document()->blockCount();
    dialog.SetControlText(kGoToLineLabel, platform::LoadString(res::kStrGoToLineRange).arg(lines));
    dialog.SetControlText(kGoToLineEdit, QString::number(CaretLine()));
    int chosen = 0;
    // CloseWindow is reached for a valid line alone, so after bad input the dialog stays open for
    // another try. With 40 lines, "0", "41", "3.5" and an empty field are refused, while " 12 " is
    // trimmed and accepted.
    dialog.OnCommand(platform::kIdOk, [&dialog, &chosen, lines, this] {
        bool ok = false;
        const int line = dialog.ControlText(kGoToLineEdit).trimmed().toInt(&ok);
        if (!ok || line < 1 || line > lines) {
            platform::MessageBox(&dialog, platform::LoadString(res::kStrGoToLineBad).arg(lines),
                                 AppName(), platform::kMbOk | platform::kMbIconExclamation);
            return;
        }
        chosen = line;
        dialog.CloseWindow(platform::kIdOk);
    });
    if (dialog.Execute() == platform::kIdOk && chosen > 0) {
        GoToLine(chosen);
    }
}

void QBPOVEditView::GoToLine(int line) {
    const int count = document()->blockCount();
    // Lines count from 1 and blocks from 0. With 40 lines, 1 gives block 0, while 40 and 55 both
    // give block 39, so an error place past the end lands on the last line. A text document has at
    // least one block, which keeps the clamp's bounds in order.
    const QTextBlock block = document()->findBlockByNumber(std::clamp(line, 1, count) - 1);
    QTextCursor cursor(block);
    // A fresh cursor has no selection, so any earlier selection is dropped.
    setTextCursor(cursor);
    centerCursor();
}

int QBPOVEditView::CaretLine() const {
    return textCursor().blockNumber() + 1;
}

int QBPOVEditView::CaretColumn() const {
    // Counts UTF-16 units from 1, so a tab is one column however wide it is drawn.
    return textCursor().positionInBlock() + 1;
}

QString QBPOVEditView::CaretPlaceText() const {
    return platform::LoadString(res::kStrCaretPlace).arg(CaretLine()).arg(CaretColumn());
}

void QBPOVEditView::ShowRenderWarnings(const QString& warnings) {
    platform::StatusBar* bar = MainStatusBar();
    if (bar == nullptr || warnings.isEmpty()) {
        return;
    }
    // One line: the first sentence of each warning (POV-Ray goes on with advice), its
    // wrapping undone. A note, so that it stays behind the menus' and buttons' hints.
    QStringList firsts;
    for (const QString& warning : warnings.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString flat = warning.simplified();
        // A full stop followed by a blank ends the sentence, so "3.7" does not cut it. In "Colour
        // is old. Use rgb." the stop is at 13, and left(14) keeps "Colour is old." with its stop.
        const qsizetype end = flat.indexOf(QLatin1String(". "));
        firsts << (end < 0 ? flat : flat.left(end + 1));
    }
    // Stored before it is shown, so that the next render can recognise the note as its own.
    RenderWarningsNote() =
        platform::LoadString(res::kStrRenderWarnings).arg(firsts.join(QLatin1Char(' ')));
    bar->SetNote(RenderWarningsNote());
}

void QBPOVEditView::ShowSearchWrapped(bool down) {
    // A downward search that wraps goes on from the start of the text, an upward one from its end.
    if (platform::StatusBar* bar = MainStatusBar()) {
        bar->SetHintText(platform::LoadString(down ? res::kStrSearchWrappedToStart
                                                   : res::kStrSearchWrappedToEnd));
    }
}

// ---- Colours and line numbers ---------------------------------------------------------

void QBPOVEditView::paintEvent(QPaintEvent* event) {
    QTextBlock first = firstVisibleBlock();
    QTextBlock last = first;
    const qreal bottom = viewport()->height();
    qreal top = blockBoundingGeometry(first).translated(contentOffset()).top();
    // Finds the last block that meets the viewport. With a height of 100, blocks 16 high and the
    // first at 0, the tops run 0, 16 and so on to 96; the loop stops at 112, leaving the seventh
    // block as the last.
    for (QTextBlock block = first; block.isValid() && top <= bottom; block = block.next()) {
        last = block;
        top += blockBoundingRect(block).height();
    }
    // Must precede the base class's painting, which draws with the colours prepared here. Passing
    // just the visible blocks keeps the cost from growing with the script's length.
    highlighter_->Prepare(first, last);
    platform::EditView::paintEvent(event);
}

void QBPOVEditView::UpdateGutterWidth() {
    // The left margin keeps the text clear of the gutter. It is set first because the gutter's
    // width is read back from it below.
    setViewportMargins(gutter_->WidthForLines(document()->blockCount()), 0, 0, 0);
    const QRect area = contentsRect();
    gutter_->setGeometry(area.left(), area.top(), viewportMargins().left(), area.height());
}

void QBPOVEditView::resizeEvent(QResizeEvent* event) {
    // The line count has not changed, so the margin stands and the gutter just takes the new
    // height.
    platform::EditView::resizeEvent(event);
    const QRect area = contentsRect();
    gutter_->setGeometry(area.left(), area.top(), viewportMargins().left(), area.height());
}

void QBPOVEditView::PaintLineNumbers(QPainter& painter, const QRect& rect) {
    QTextBlock block = firstVisibleBlock();
    qreal top = blockBoundingGeometry(block).translated(contentOffset()).top();
    const int width = gutter_->width() - LineNumberGutter::kMargin;
    const int lineHeight = fontMetrics().height();
    const int caretBlock = textCursor().blockNumber();
    // Heights are added up from the first visible block, so blocks above the rect are still
    // measured but not drawn, and the walk ends below it.
    for (; block.isValid() && top <= rect.bottom(); block = block.next()) {
        const qreal height = blockBoundingRect(block).height();
        if (block.isVisible() && top + height >= rect.top()) {
            QFont font = painter.font();
            // Set either way for each block, because the painter keeps the bold font from the
            // block before.
            font.setBold(block.blockNumber() == caretBlock);
            painter.setFont(font);
            // The box is one text line high at the block's top, so a wrapped line has its number
            // beside its first row.
            painter.drawText(0, static_cast<int>(top), width, lineHeight, Qt::AlignRight,
                             QString::number(block.blockNumber() + 1));
        }
        top += height;
    }
}

// ---- Printing -------------------------------------------------------------------------

QSize QBPOVEditView::ReportPrintSize() const {
    // While printing, the limit replaces the widget's own maximum size, which applies again
    // afterwards.
    if (Printing()) {
        return {kPrintSizeLimit, kPrintSizeLimit};
    }
    return maximumSize();
}

void QBPOVEditView::PaintPageLines(QPainter& painter, const QRect& rect,
                                   platform::PrintPageRange& range) {
    // Outside a print nothing is drawn and range is left as it came.
    if (!Printing()) {
        return;
    }
    // Works from the text document and the editor's font, not from the viewport's contents.
    PaintScriptPages(painter, rect, *document(), font(), range);
}
