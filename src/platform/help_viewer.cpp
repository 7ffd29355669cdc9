#include "platform/help_viewer.h"

#include "platform/resource_loader.h"

#include <QCoreApplication>
#include <QFile>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

namespace platform {

namespace {
constexpr int kUsingHelpTopic = 2002;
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
    return QFile::exists(page) ? ShowPage(page) : ShowTopic(kUsingHelpTopic);
}

void HelpViewer::Quit() {
    if (window_ != nullptr) {
        window_->close();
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
        browser_->setOpenLinks(true);
        browser_->setSearchPaths({QStringLiteral(":/help")});
        layout->addWidget(browser_);
        auto* contents =
            new QPushButton(QCoreApplication::translate("HelpViewer", "&Contents"), window_.get());
        QObject::connect(contents, &QPushButton::clicked, window_.get(),
                         [this] { ShowContents(); });
        layout->addWidget(contents);
        window_->resize(520, 420);
    }
    browser_->setSource(QUrl(QStringLiteral("qrc") + path));
    currentPage_ = path;
    window_->show();
    window_->raise();
    return true;
}

} // namespace platform
