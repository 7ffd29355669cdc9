/*
 * Ties the Qt event loop to the main window, the document manager and the command chain. Run
 * builds and shows the window, then enters the loop; from there an event filter hands each event
 * to FilterMessage and then tries key presses as accelerators, while the idle step refreshes bars
 * and captions whenever the loop is about to wait. The manager's callbacks and the frame's close
 * check lead back into this object, so teardown order matters: filter, window, manager, help.
 */
#include "platform/application.h"

#include "platform/command_ids.h"
#include "platform/doc_manager.h"
#include "platform/guarded_application.h"
#include "platform/help_viewer.h"
#include "platform/mdi_child.h"
#include "platform/mdi_client.h"
#include "platform/mdi_frame.h"
#include "platform/menu_style.h"
#include "platform/resource_loader.h"
#include "platform/save_file.h"
#include "platform/view.h"
#include "platform/window_fit.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QKeyEvent>
#include <QThread>
#include <QTimer>

namespace platform {

namespace {
Application* current = nullptr;
}

// Connects the application to Qt: the event filter and the idle step.
class Application::EventHook : public QObject {
public:
    explicit EventHook(Application& app) : app_(app) {
        qApp->installEventFilter(this);
        if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
            connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                    [this] { app_.IdleAction(); });
        }
    }
    ~EventHook() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            FitShownWindow(watched);
        }
        // FilterMessage comes before the accelerators, so an override that swallows a key press
        // also keeps it from becoming a command.
        if (app_.FilterMessage(watched, event)) {
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            return TranslateKey(watched, static_cast<QKeyEvent*>(event));
        }
        return false;
    }

private:
    // Every window, dialog and help window opens wholly on screen, frame included.
    static void FitShownWindow(QObject* watched) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget == nullptr || !widget->isWindow()) {
            return;
        }
        const Qt::WindowType type = widget->windowType();
        if (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool) {
            FitIntoAvailableArea(*widget);
        }
    }

    bool TranslateKey(QObject* watched, QKeyEvent* event) {
        MdiFrame* frame = app_.GetMainWindow();
        auto* widget = qobject_cast<QWidget*>(watched);
        if (frame == nullptr || widget == nullptr || widget->window() != frame ||
            QApplication::activeModalWidget() != nullptr) {
            return false;
        }
        // Each key press reaches the filter once per widget it travels through; only
        // the first receiver, the focus widget, translates it.
        if (widget != QApplication::focusWidget() && QApplication::focusWidget() != nullptr &&
            QApplication::focusWidget()->window() == frame) {
            return false;
        }
        // True stops delivery, so a key taken as a command never reaches the focus widget.
        return frame->TranslateKey(*event);
    }

    Application& app_;
};

// The hook comes last because installing it lets events and idle steps call in, and by then the
// manager must exist.
Application::Application(const QString& name) : name_(name), help_(std::make_unique<HelpViewer>()) {
    current = this;
    IgnoreFileSizeSignal();
    EnsureResourcesLoaded();
    InstallMenuHintStyle();
    SetDocManager(std::make_unique<DocManager>());
    eventHook_ = std::make_unique<EventHook>(*this);
}

// The hook goes first so that no event or idle step reaches a half-destroyed object. Virtual calls
// made from here run this class's versions: a derived class that wants its own OnViewClosed for
// the last views must call DestroyMainWindow in its own destructor.
Application::~Application() {
    eventHook_.reset();
    DestroyMainWindow();
    docManager_.reset();
    help_.reset();
    if (current == this) {
        current = nullptr;
    }
}

Application* Application::Current() {
    return current;
}

void Application::SetDocManager(std::unique_ptr<DocManager> manager) {
    docManager_ = std::move(manager);
    docManager_->activeView = [this] { return ActiveView(); };
    docManager_->viewCreated = [this](View& view) { OnViewCreated(view); };
    docManager_->viewClosed = [this](View& view) { OnViewClosed(view); };
}

void Application::SetMainWindow(std::unique_ptr<MdiFrame> frame) {
    mainWindow_ = std::move(frame);
    if (mainWindow_) {
        // The frame is given the manager's raw pointer as it is now; SetDocManager does not renew
        // it, so the manager has to be set before the window.
        mainWindow_->SetChainTail({this, docManager_.get()});
        mainWindow_->canClose = [this] { return ConfirmClose(); };
    }
}

void Application::DestroyMainWindow() {
    if (!mainWindow_) {
        return;
    }
    // Views leave their documents while the manager and its notices still exist.
    std::unique_ptr<MdiFrame> frame = std::move(mainWindow_);
    // The member is already null here, so ActiveView and GetMainWindow answer null to anything
    // that asks during the destruction.
    frame.reset();
}

View* Application::ActiveView() const {
    if (!mainWindow_) {
        return nullptr;
    }
    MdiChild* child = mainWindow_->Client().ActiveChild();
    return child != nullptr ? child->GetView() : nullptr;
}

void Application::IdleAction() {
    if (mainWindow_) {
        mainWindow_->UpdateControlBars();
        mainWindow_->UpdateChildCaptions();
    }
}

void Application::BuildMainWindow() {
    SetMainWindow(std::make_unique<MdiFrame>(name_, 0, new MdiClient));
}

void Application::StartInstance() {
    BuildMainWindow();
    if (mainWindow_) {
        mainWindow_->show();
        IdleAction();
    }
}

int Application::Run() {
    StartInstance();
    // EndRun may already have been called within StartInstance; the loop is then skipped and its
    // result returned.
    const int result = ending_ ? endResult_ : QApplication::exec();
    if (auto* guarded = qobject_cast<GuardedApplication*>(qApp)) {
        guarded->RethrowPending();
    }
    return result;
}

bool Application::ConfirmClose() {
    return docManager_->CanCloseAll();
}

// A second call replaces the result, since endLoops reads endResult_ each time it runs.
void Application::EndRun(int result) {
    ending_ = true;
    endResult_ = result;
    // Only a loop that runs is ended: told without one, Qt would end the next at once.
    const auto endLoops = [this] {
        // The level counts nested loops on this thread: with a dialog's loop inside the main one
        // it is 2, and the single exit call ends both.
        if (QThread::currentThread()->loopLevel() > 0) {
            QCoreApplication::exit(endResult_);
        }
    };
    endLoops();
    // A loop that starts on the way out (a message box after the dialog it came from
    // ended) is ended as soon as it runs.
    if (!endTimer_) {
        endTimer_ = std::make_unique<QTimer>();
        // The timer fires only while some loop runs, so a late message box closes after about 10
        // ms. It keeps repeating, which covers several such loops in a row.
        QObject::connect(endTimer_.get(), &QTimer::timeout, endLoops);
        endTimer_->start(10);
    }
}

bool Application::FilterMessage(QObject*, QEvent*) {
    return false;
}

void Application::OnViewCreated(View&) {}

void Application::OnViewClosed(View&) {}

} // namespace platform
