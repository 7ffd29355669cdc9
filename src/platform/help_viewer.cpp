#include "platform/help_viewer.h"

#include "platform/application.h"
#include "platform/mdi_frame.h"
#include "platform/resource_loader.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace platform {

namespace {

constexpr int kUsingHelpTopic = 2002;
// Room for the window manager's frame around the viewer's own area.
constexpr QSize kDecorations(16, 48);
constexpr QSize kViewerSize(520, 420);
constexpr QPoint kBelowRight(40, 40);

// Places a hidden viewer on the screen of the window it is opened from.
void PlaceOnScreen(QWidget& viewer) {
    const QWidget* from = QApplication::activeWindow();
    if (from == &viewer) {
        from = nullptr;
    }
    const QScreen* screen = from != nullptr ? from->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect frame =
        PlaceWholly(screen->availableGeometry(), from != nullptr ? from->frameGeometry() : QRect(),
                    viewer.size() + kDecorations);
    viewer.resize(frame.size() - kDecorations);
    viewer.move(frame.topLeft());
}

} // namespace

QRect PlaceWholly(const QRect& available, const QRect& near, const QSize& wanted) {
    const QSize size = wanted.boundedTo(available.size());
    QPoint place = near.isValid() ? near.topLeft() + kBelowRight
                                  : available.center() - QPoint(size.width(), size.height()) / 2;
    place.setX(std::clamp(place.x(), available.left(), available.right() - size.width() + 1));
    place.setY(std::clamp(place.y(), available.top(), available.bottom() - size.height() + 1));
    return QRect(place, size);
}

HelpViewer::HelpViewer() = default;

HelpViewer::~HelpViewer() = default;

QWidget* HelpViewer::Window() const {
    return window_.get();
}

bool HelpViewer::IsOpen() const {
    return window_ != nullptr && window_->isVisible();
}

bool HelpViewer::ShowTopic(int commandId) {
    const QString path = HelpTopicPath(commandId);
    return !path.isEmpty() && ShowPage(path);
}

bool HelpViewer::ShowContents() {
    return ShowPage(HelpContentsPath());
}

bool HelpViewer::ShowHelpOnHelp() {
    const QString page = QStringLiteral(":/help/using_help.html");
    // Without a page of its own, help on help falls back to an ordinary topic.
    return QFile::exists(page) ? ShowPage(page) : ShowTopic(kUsingHelpTopic);
}

void HelpViewer::Quit() {
    if (window_ != nullptr) {
        // Closing only hides the window, so the next page shown reuses it.
        window_->close();
    }
}

void HelpViewer::KeepAboveMainWindow() {
    // A window transient for the main window stays above it when the main window is
    // clicked, as a tool window of the program does.
    Application* app = Application::Current();
    QWidget* frame = app != nullptr ? app->GetMainWindow() : nullptr;
    if (frame == nullptr || frame == window_.get()) {
        return;
    }
    window_->winId(); // makes the native window, whose owner can then be set
    QWindow* own = window_->windowHandle();
    QWindow* owner = frame->windowHandle();
    if (own != nullptr && owner != nullptr && own->transientParent() != owner) {
        own->setTransientParent(owner);
    }
}

bool HelpViewer::ShowPage(const QString& path) {
    if (!QFile::exists(path)) {
        return false;
    }
    if (window_ == nullptr) {
        window_ = std::make_unique<QWidget>();
        window_->setWindowTitle(QCoreApplication::translate("HelpViewer", "Pebble Yard Help"));
        window_->setObjectName(QStringLiteral("helpViewer"));
        // The viewer lives in the program's process: it must not keep the program running
        // once the main window has closed.
        window_->setAttribute(Qt::WA_QuitOnClose, false);
        auto* layout = new QVBoxLayout(window_.get());
        browser_ = new QTextBrowser(window_.get());
        browser_->setAccessibleName(QStringLiteral("Help topic"));
        browser_->setOpenLinks(true);
        browser_->setSearchPaths({QStringLiteral(":/help")});
        layout->addWidget(browser_);
        auto* contents =
            new QPushButton(QCoreApplication::translate("HelpViewer", "&Contents"), window_.get());
        QObject::connect(contents, &QPushButton::clicked, window_.get(),
                         [this] { ShowContents(); });
        layout->addWidget(contents);
        window_->resize(kViewerSize);
    }
    if (!window_->isVisible()) {
        // Opened again after it was closed, it comes to the window it is opened from.
        PlaceOnScreen(*window_);
    }
    browser_->setSource(QUrl(QStringLiteral("qrc") + path));
    currentPage_ = path;
    KeepAboveMainWindow();
    // Every request brings the window forward, restored if it was an icon.
    if (window_->isMinimized()) {
        window_->showNormal();
    } else {
        window_->show();
    }
    window_->raise();
    window_->activateWindow();
    return true;
}

} // namespace platform
