/*
 * Shows a modal print preview. The constructor builds the bar, the scrolled client and the command
 * handlers, Create makes page 1 and shows the window, and Execute then waits in a nested event
 * loop until ClosePreview ends it. Bar buttons, shortcuts and Ctrl+wheel meet in the bar's
 * commandHook, which asks the command's enabler, runs the handler and refreshes the buttons. The
 * paging methods move the printer's page range and pass the new numbers to the page windows, while
 * zoom_ alone decides the scale from which LayOutPages sizes the pages.
 */
#include "gui/print/preview_window.h"

#include "gui/print/apx_print_out.h"
#include "platform/control_bar.h"
#include "platform/layout_window.h"
#include "platform/mdi_client.h"
#include "platform/mdi_frame.h"
#include "platform/preview_page.h"
#include "platform/printer.h"
#include "platform/resource_loader.h"
#include "resources/resource_ids.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

using platform::LayoutConstraint;
using platform::LayoutEdge;
using platform::LayoutMetrics;
using platform::LayoutRelation;

// Gadget gaps are counted in window-border widths of one pixel.
constexpr int kBorderWidth = 1;
// Both are in screen pixels. PageScale subtracts them from the visible area and the layout rules
// add them again, so the two places must use the same values for fitted pages to fit.
constexpr int kPageMargin = 15;
constexpr int kPageGap = 30;
// The zoom steps, as the size shown over the size printed.
constexpr double kZoomSteps[] = {0.2, 0.25, 0.33, 0.5, 0.67, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0};
// A zoom within this share of a step counts as that step.
constexpr double kZoomSlack = 0.01;

} // namespace

// The printer's measures are read once, here; a printer set up differently afterwards would not
// change the size of the pages shown.
PreviewWindow::PreviewWindow(QWidget* parent, platform::Printer& printer, QWidget* previewedWindow,
                             const QString& title, platform::LayoutWindow* layoutClient)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), previewedWindow(previewedWindow),
      printer(&printer), printExtent(printer.PageExtent()), printerDpi(printer.Resolution()),
      paperSize(printer.PaperSize()), printableRect(printer.PrintableRect()),
      printout(std::make_unique<APXPrintOut>(
          printer, QCoreApplication::translate("PreviewWindow", "Print Preview"), previewedWindow,
          true)),
      layoutClient(layoutClient), parentFrame_(parent) {
    setWindowTitle(title);
    setAttribute(Qt::WA_DeleteOnClose, false);
    BuildBar();
    layoutClient->setParent(this);
    layoutClient->setAutoFillBackground(true);
    QPalette workspace = layoutClient->palette();
    workspace.setColor(QPalette::Window, QApplication::palette().color(QPalette::Dark));
    layoutClient->setPalette(workspace);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(previewBar);
    // Zoomed pages larger than the window scroll; fitted ones never need to.
    scroller_ = new QScrollArea(this);
    scroller_->setFrameShape(QFrame::NoFrame);
    // The area stretches the client to the viewport but not below the client's minimum size, so
    // LayOutPages turns scrolling on and off through that minimum alone.
    scroller_->setWidgetResizable(true);
    scroller_->setWidget(layoutClient);
    // The viewport is watched for resizes and wheel turns, the client for wheel turns that would
    // otherwise reach the area as scrolling.
    scroller_->viewport()->installEventFilter(this);
    layoutClient->installEventFilter(this);
    column->addWidget(scroller_, 1);
    RegisterCommands();
    AddShortcuts();

    // Over the frame's whole client area: below its menu bar, one pixel higher.
    if (parent != nullptr) {
        // With a menu bar 24 pixels high at the frame's top, bottom() is 23 and top becomes 24:
        // the preview starts at 23 and is the frame's height less 23, so it still ends at the
        // frame's lower edge.
        int top = 0;
        if (auto* frame = qobject_cast<QMainWindow*>(parent); frame && frame->menuWidget()) {
            top = frame->menuWidget()->geometry().bottom() + 1;
        }
        const QPoint origin = parent->mapToGlobal(QPoint(0, top - 1));
        setGeometry(QRect(origin, QSize(parent->width(), parent->height() - top + 1)));
    }
}

PreviewWindow::~PreviewWindow() {
    // The pages paint through the printout; they go first, and their rules with them.
    for (platform::PreviewPage* page : {secondPage.get(), firstPage.get()}) {
        // The second page's rules name the first page as their reference, so they are removed
        // before the first page's.
        if (page != nullptr) {
            layoutClient->RemoveChildLayoutMetrics(page);
        }
    }
    // Members are destroyed in reverse order of declaration, which would take printout before the
    // pages; the explicit resets turn that round.
    secondPage.reset();
    firstPage.reset();
}

void PreviewWindow::BuildBar() {
    previewBar = new platform::ControlBar(Qt::Horizontal, 10, this);
    auto addButton = [this](int id) {
        // One id serves as the command and as the bitmap. The icon size is taken from the bitmap
        // so that the picture is not scaled to a default size.
        platform::ButtonGadget* button = previewBar->AddButton(id, id);
        const QPixmap bitmap = platform::LoadBitmap(id);
        if (!bitmap.isNull()) {
            button->setIconSize(bitmap.deviceIndependentSize().toSize());
        }
    };
    addButton(res::kCmdPreviewPrevious);
    addButton(res::kCmdPreviewNext);
    previewBar->AddSeparator(6 * kBorderWidth);
    addButton(res::kCmdPreviewOne);
    addButton(res::kCmdPreviewTwo);
    previewBar->AddSeparator(12 * kBorderWidth);
    pageText_ = previewBar->AddText(QCoreApplication::translate("PreviewWindow", "Page 1"));
    // UpdatePageText finds the label by this name, so both places must build it alike.
    pageText_->setObjectName(QStringLiteral("text%1").arg(res::kPreviewPageText));
    pageText_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pageText_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A fixed width keeps the buttons to the right in place when the page numbers change.
    pageText_->setFixedWidth(10 * pageText_->fontMetrics().averageCharWidth() + 6);
    // Words are shown in the bar's font, which is readable at every screen scale.
    auto addWordButton = [this](int id, const QString& word) {
        platform::ButtonGadget* button = previewBar->AddButton(id, id);
        button->setIcon(QIcon());
        button->setText(word);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    };
    previewBar->AddSeparator(12 * kBorderWidth);
    addWordButton(res::kCmdPreviewZoomOut, tr("Zoom Out"));
    addWordButton(res::kCmdPreviewZoomIn, tr("Zoom In"));
    addWordButton(res::kCmdPreviewFitPage, tr("Fit Page"));
    previewBar->AddSeparator(20 * kBorderWidth);
    addButton(res::kCmdFilePrint);
    previewBar->AddSeparator(20 * kBorderWidth);
    addWordButton(res::kCmdPreviewDone, tr("Done"));
    // Page One and Page Two work as a pair of which one is down; SetupWindow starts with a single
    // page, so One is down first.
    exclusiveDown_ = res::kCmdPreviewOne;
    previewBar->commandHook = [this](int command) {
        // Shortcuts and the wheel come here without passing a button, so a disabled command has to
        // be stopped here. The test also comes before exclusiveDown_ changes, so a refused Two
        // leaves One pressed.
        if (!platform::QueryCommand({this}, command).enabled) {
            return;
        }
        if (command == res::kCmdPreviewOne || command == res::kCmdPreviewTwo) {
            exclusiveDown_ = command;
        }
        DispatchCommand(command);
        UpdateGadgets();
    };
}

void PreviewWindow::RegisterCommands() {
    OnCommand(res::kCmdPreviewPrevious, [this] { PreviousPage(); });
    OnCommand(res::kCmdPreviewNext, [this] { NextPage(); });
    OnCommand(res::kCmdPreviewOne, [this] { OnePage(); });
    OnCommand(res::kCmdPreviewTwo, [this] { TwoPages(); });
    OnCommand(res::kCmdPreviewDone, [this] { ClosePreview(); });
    OnCommand(res::kCmdFilePrint, [this] { PrintFromPreview(); });
    OnCommandEnable(res::kCmdPreviewPrevious, [this](platform::CommandEnabler& e) {
        e.Enable(printer->Pages().fromPage != 1);
    });
    OnCommandEnable(res::kCmdPreviewNext, [this](platform::CommandEnabler& e) {
        // SetupWindow sets both fields to 1, so Next stays disabled until maxPage has grown.
        e.Enable(printer->Pages().toPage != printer->Pages().maxPage);
    });
    OnCommandEnable(res::kCmdPreviewTwo, [this](platform::CommandEnabler& e) {
        // Two pages side by side are offered for upright and square pages, not for ones wider than
        // they are high.
        e.Enable(printExtent.width() <= printExtent.height());
    });
    OnCommandEnable(res::kCmdFilePrint, [](platform::CommandEnabler& e) { e.Enable(true); });
    OnCommand(res::kCmdPreviewZoomIn, [this] { ZoomIn(); });
    OnCommand(res::kCmdPreviewZoomOut, [this] { ZoomOut(); });
    OnCommand(res::kCmdPreviewFitPage, [this] { FitPage(); });
    OnCommandEnable(res::kCmdPreviewZoomIn, [this](platform::CommandEnabler& e) {
        // The limit is 4.0 less one percent, 3.96; below it ZoomIn still finds a larger step.
        e.Enable(ShownZoom() < kZoomSteps[std::size(kZoomSteps) - 1] * (1.0 - kZoomSlack));
    });
    OnCommandEnable(res::kCmdPreviewZoomOut, [this](platform::CommandEnabler& e) {
        // A page fitted into a small window may already be shown below the smallest step, 0.2;
        // Zoom Out is then disabled, while Zoom In still works.
        e.Enable(ShownZoom() > kZoomSteps[0] * (1.0 + kZoomSlack));
    });
    OnCommandEnable(res::kCmdPreviewFitPage,
                    [this](platform::CommandEnabler& e) { e.Enable(!FitsPage()); });
}

void PreviewWindow::AddShortcuts() {
    struct Key {
        QKeySequence keys;
        int command;
    };
    // Ctrl+Equal stands beside Ctrl+Plus because on many keyboards plus is the shifted equal key.
    const Key keys[] = {{QKeySequence(Qt::CTRL | Qt::Key_Plus), res::kCmdPreviewZoomIn},
                        {QKeySequence(Qt::CTRL | Qt::Key_Equal), res::kCmdPreviewZoomIn},
                        {QKeySequence(Qt::CTRL | Qt::Key_Minus), res::kCmdPreviewZoomOut},
                        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F), res::kCmdPreviewFitPage}};
    for (const Key& key : keys) {
        auto* shortcut = new QShortcut(key.keys, this);
        connect(shortcut, &QShortcut::activated, this,
                [this, command = key.command] { previewBar->commandHook(command); });
    }
}

// Button states are not kept up to date by themselves: the paging methods leave this call to
// commandHook, so code that calls them directly must refresh the bar itself.
void PreviewWindow::UpdateGadgets() {
    for (platform::ButtonGadget* button : previewBar->Buttons()) {
        const platform::CommandState state = platform::QueryCommand({this}, button->Command());
        button->setEnabled(state.enabled);
        if (button->Command() == res::kCmdPreviewOne || button->Command() == res::kCmdPreviewTwo) {
            button->SetPressed(button->Command() == exclusiveDown_);
        }
    }
}

// The caller owns the page, gives it its layout rules and shows it. The queued connection delays
// UpdateGadgets until control is back in the event loop, so the bar does not change in the middle
// of a paint.
std::unique_ptr<platform::PreviewPage> PreviewWindow::MakePage(int page) {
    auto made = std::make_unique<platform::PreviewPage>(
        layoutClient, *printout, printExtent, printerDpi, page, paperSize, printableRect.topLeft());
    // A painted page may have corrected the page count, which Next depends on.
    connect(made.get(), &platform::PreviewPage::pagePainted, this, &PreviewWindow::UpdateGadgets,
            Qt::QueuedConnection);
    return made;
}

void PreviewWindow::Create() {
    // The page rules depend on the layout client's size, so the bar and client are placed first.
    layout()->activate();
    SetupWindow();
    show();
    // A top-level widget has a window handle only once its native window exists, so this follows
    // show(). The transient parent ties the preview to the frame for the window system, as there
    // is no Qt parent to do it.
    if (parentFrame_ != nullptr && windowHandle() != nullptr && parentFrame_->windowHandle()) {
        windowHandle()->setTransientParent(parentFrame_->windowHandle());
    }
    raise();
    activateWindow();
    UpdateGadgets();
}

void PreviewWindow::SetupWindow() {
    firstPage = MakePage(1);
    firstPage->SetPageNumber(1);
    platform::PrintPageRange& pages = printer->Pages();
    // Pages() gives a reference, so this overwrites the range the printer held before: the preview
    // starts at page 1 with a count of one.
    pages.fromPage = pages.toPage = pages.minPage = pages.maxPage = 1;
    secondPage.reset();
    LayOutPages();
    firstPage->show();
}

// Returns a positive scale even when the window is smaller than the margins, and 1 when no paper
// size is known, which avoids a division by zero.
double PreviewWindow::PageScale() const {
    const QSize paper = paperSize.isEmpty() ? printExtent : paperSize;
    if (paper.isEmpty()) {
        return 1.0;
    }
    if (zoom_ > 0.0) {
        // At zoom 1 on a 96 dpi screen and a 600 dpi printer this is 0.16, so paper 4960 pixels
        // wide is shown 794 wide.
        return zoom_ * logicalDpiX() / std::max(1, printerDpi.width());
    }
    // Fitted: the pages shown and their margins within the visible area.
    const QSize area = scroller_ != nullptr ? scroller_->viewport()->size() : size();
    const int pages = secondPage ? 2 : 1;
    // The tighter direction wins. For 4960 x 7016 paper in an area of 1000 x 800, one page gives
    // 970 / 4960 = 0.196 across and 770 / 7016 = 0.110 down, so the height decides. Two pages give
    // 940 / 9920 = 0.095 across, and the width decides.
    const double across =
        double(area.width() - 2 * kPageMargin - (pages - 1) * kPageGap) / (pages * paper.width());
    const double down = double(area.height() - 2 * kPageMargin) / paper.height();
    return std::max(1e-4, std::min(across, down));
}

// Turns the zoom formula of PageScale round, so a fitted view has a zoom too: the scale 0.110 from
// the example there is about 0.69 at 600 and 96 dpi.
double PreviewWindow::ShownZoom() const {
    return PageScale() * std::max(1, printerDpi.width()) / std::max(1, logicalDpiX());
}

void PreviewWindow::LayOutPages() {
    // The viewport can be resized before Create has made a page; there is nothing to lay out then.
    if (!firstPage) {
        return;
    }
    const QSize paper = paperSize.isEmpty() ? printExtent : paperSize;
    const double scale = PageScale();
    const int width = std::max(1, static_cast<int>(std::lround(paper.width() * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(paper.height() * scale)));
    LayoutMetrics metrics;
    metrics.x = {LayoutEdge::Left, LayoutRelation::SameAs, nullptr, LayoutEdge::Left, kPageMargin};
    metrics.y = {LayoutEdge::Top, LayoutRelation::SameAs, nullptr, LayoutEdge::Top, kPageMargin};
    metrics.width = {LayoutEdge::Width, LayoutRelation::Absolute, nullptr, LayoutEdge::Width,
                     width};
    metrics.height = {LayoutEdge::Height, LayoutRelation::Absolute, nullptr, LayoutEdge::Height,
                      height};
    // Only the first page gets a size in pixels. The second takes its place and size from the
    // first through the rules set in TwoPages, so it follows without being named here.
    layoutClient->SetChildLayoutMetrics(firstPage.get(), metrics);
    // Zoomed pages make the client as large as they need, and the area scrolls.
    const int pages = secondPage ? 2 : 1;
    if (FitsPage()) {
        // Clearing the minimum lets the client shrink with the viewport again; the size left by an
        // earlier zoom would keep the area scrolling.
        layoutClient->setMinimumSize(0, 0);
    } else {
        // Two pages of 794 x 1123 need 30 + 1588 + 30 = 1648 by 30 + 1123 = 1153 pixels.
        layoutClient->setMinimumSize(2 * kPageMargin + pages * width + (pages - 1) * kPageGap,
                                     2 * kPageMargin + height);
    }
    layoutClient->Layout();
}

void PreviewWindow::SetZoom(double zoom) {
    // zoom_ is set first because both the layout and the enablers read it.
    zoom_ = zoom;
    LayOutPages();
    UpdateGadgets();
}

// Starts from the zoom shown, not from zoom_, which is 0 while the pages are fitted. From a fitted
// 0.69 the next step is 0.75. The slack skips a step that is practically reached, and at the
// largest step nothing happens.
void PreviewWindow::ZoomIn() {
    const double shown = ShownZoom();
    for (double step : kZoomSteps) {
        if (step > shown * (1.0 + kZoomSlack)) {
            SetZoom(step);
            return;
        }
    }
}

void PreviewWindow::ZoomOut() {
    const double shown = ShownZoom();
    // Walks the steps from the largest down, so the first one clearly below the zoom shown is the
    // nearest: from a fitted 0.69 that is 0.67.
    for (auto it = std::rbegin(kZoomSteps); it != std::rend(kZoomSteps); ++it) {
        if (*it < shown * (1.0 - kZoomSlack)) {
            SetZoom(*it);
            return;
        }
    }
}

void PreviewWindow::FitPage() {
    SetZoom(0.0);
}

bool PreviewWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if ((wheel->modifiers() & Qt::ControlModifier) != 0) {
            // One wheel event is one step, however far the wheel turned. The event is consumed
            // even without vertical movement, so that Ctrl+wheel does not scroll as well.
            const int delta = wheel->angleDelta().y();
            if (delta != 0) {
                previewBar->commandHook(delta > 0 ? res::kCmdPreviewZoomIn
                                                  : res::kCmdPreviewZoomOut);
            }
            return true;
        }
    } else if (event->type() == QEvent::Resize && watched == scroller_->viewport() && FitsPage()) {
        // Only a fitted scale depends on the visible area; a chosen zoom keeps its page size when
        // the window changes. The event is still passed on below.
        LayOutPages();
    }
    return QWidget::eventFilter(watched, event);
}

void PreviewWindow::PreviousPage() {
    platform::PrintPageRange& pages = printer->Pages();
    // Both ends move together, so a pair stays a pair: 4 - 5 becomes 3 - 4. At the first page the
    // range stays as it is.
    if (pages.minPage < pages.fromPage) {
        --pages.fromPage;
        --pages.toPage;
        firstPage->SetPageNumber(pages.fromPage);
        if (secondPage) {
            secondPage->SetPageNumber(pages.toPage);
        }
    }
    UpdatePageText();
}

void PreviewWindow::NextPage() {
    platform::PrintPageRange& pages = printer->Pages();
    // The test uses the right-hand page, so a pair stops with the last page on the right: 4 - 5 of
    // 5 goes no further.
    if (pages.toPage < pages.maxPage) {
        ++pages.fromPage;
        ++pages.toPage;
        firstPage->SetPageNumber(pages.fromPage);
        if (secondPage) {
            secondPage->SetPageNumber(pages.toPage);
        }
    }
    UpdatePageText();
}

void PreviewWindow::OnePage() {
    if (secondPage) {
        // The rules go before the page they belong to is destroyed. The layout then runs with
        // secondPage empty, which makes PageScale fit a single page.
        layoutClient->RemoveChildLayoutMetrics(secondPage.get());
        secondPage.reset();
        LayOutPages();
        // The left page stays: 4 - 5 becomes 4.
        printer->Pages().toPage = printer->Pages().fromPage;
    }
    UpdatePageText();
}

void PreviewWindow::TwoPages() {
    if (!secondPage) {
        platform::PrintPageRange& pages = printer->Pages();
        secondPage = MakePage(pages.toPage);
        secondPage->show();
        LayoutMetrics metrics;
        metrics.x = {LayoutEdge::Left, LayoutRelation::Below, firstPage.get(), LayoutEdge::Right,
                     kPageGap};
        metrics.y = {LayoutEdge::Top, LayoutRelation::SameAs, firstPage.get(), LayoutEdge::Top, 0};
        metrics.width = {LayoutEdge::Width, LayoutRelation::SameAs, firstPage.get(),
                         LayoutEdge::Width, 0};
        // Top and bottom are both tied to the first page, which gives the second its height.
        metrics.height = {LayoutEdge::Bottom, LayoutRelation::SameAs, firstPage.get(),
                          LayoutEdge::Bottom, 0};
        layoutClient->SetChildLayoutMetrics(secondPage.get(), metrics);
        // secondPage is already set, so the scale now leaves room for two pages.
        LayOutPages();
        // With 5 pages, page 3 becomes 3 - 4, while page 5 has no successor and moves to the
        // right-hand side as 4 - 5.
        if (pages.fromPage != pages.maxPage) {
            pages.toPage = pages.fromPage + 1;
            secondPage->SetPageNumber(pages.toPage);
        } else if (pages.fromPage < 2) {
            // A one-page printout: the second page is one it does not have, so it is white.
            secondPage->SetPageNumber(0);
        } else {
            pages.fromPage = pages.maxPage - 1;
            firstPage->SetPageNumber(pages.fromPage);
            pages.toPage = pages.maxPage;
            secondPage->SetPageNumber(pages.toPage);
        }
    }
    UpdatePageText();
}

void PreviewWindow::UpdatePageText() {
    auto* text =
        previewBar->findChild<QLabel*>(QStringLiteral("text%1").arg(res::kPreviewPageText));
    if (text == nullptr) {
        return;
    }
    const platform::PrintPageRange& pages = printer->Pages();
    // Beside a one-page printout's white second page both ends of the range are 1, so the text
    // names one page only.
    if (secondPage && pages.fromPage != pages.toPage) {
        text->setText(QCoreApplication::translate("PreviewWindow", "Page %1 - %2")
                          .arg(pages.fromPage)
                          .arg(pages.toPage));
    } else {
        text->setText(QCoreApplication::translate("PreviewWindow", "Page %1").arg(pages.fromPage));
    }
}

QString PreviewWindow::PageText() const {
    return pageText_->text();
}

void PreviewWindow::ClosePreview() {
    // Outside Execute there is no loop and the call does nothing. Ending the loop neither hides
    // nor deletes the window.
    if (loop_ != nullptr) {
        loop_->exit(2);
    }
}

void PreviewWindow::PrintFromPreview() {
    // The print command goes to the main frame's client, which prints the active view.
    if (auto* frame = qobject_cast<platform::MdiFrame*>(parentFrame_)) {
        frame->Client().DispatchCommand(res::kCmdFilePrint);
    }
    // Printing may have corrected the page count; the pages shown follow it.
    if (firstPage) {
        firstPage->update();
    }
    if (secondPage) {
        secondPage->update();
    }
    UpdateGadgets();
}

int PreviewWindow::Execute() {
    QEventLoop loop;
    loop_ = &loop;
    // The frame gets back the state it had, so one that was disabled before the preview stays
    // disabled after it.
    const bool frameWasEnabled = parentFrame_ != nullptr && parentFrame_->isEnabled();
    if (parentFrame_ != nullptr) {
        parentFrame_->setEnabled(false);
    }
    const int result = loop.exec();
    // The loop lives on this stack frame; clearing the pointer keeps a later ClosePreview from
    // reaching it.
    loop_ = nullptr;
    if (parentFrame_ != nullptr) {
        parentFrame_->setEnabled(frameWasEnabled);
    }
    return result;
}

void PreviewWindow::closeEvent(QCloseEvent* event) {
    // The preview ends only through Done.
    event->ignore();
    // A close request from the window system thus gives Execute the same result as Done.
    ClosePreview();
}
