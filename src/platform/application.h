#pragma once
// The application object: owner of the document manager, the main window and the help
// viewer; last in the command chain (it hands File commands to the document manager);
// sees every event before it is delivered (FilterMessage) and runs the idle step that
// sets the control bars' states.
//
// A QApplication (ideally a GuardedApplication) must exist before one is made.

#include "platform/command_target.h"

#include <QObject>
#include <QString>

#include <memory>

class QTimer;

namespace platform {

class DocManager;
class HelpViewer;
class MdiFrame;
class View;

class Application : public CommandTarget {
public:
    explicit Application(const QString& name);
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The one application object, or null.
    static Application* Current();

    const QString& Name() const { return name_; }

    // StartInstance, then the event loop; the loop's result. An exception thrown by an
    // event handler ends the loop and leaves this function.
    int Run();

    MdiFrame* GetMainWindow() const { return mainWindow_.get(); }
    DocManager& GetDocManager() const { return *docManager_; }
    HelpViewer& Help() const { return *help_; }

    // The active child frame's view, or null.
    View* ActiveView() const;

    // The idle step: control bar states and child captions from the command chain.
    virtual void IdleAction();

    // Builds the main window (which must call SetMainWindow) and shows it.
    virtual void StartInstance();
    virtual void BuildMainWindow();
    // The may-close check before the main window closes: every document is asked.
    virtual bool ConfirmClose();
    // Ends the run without asking anything: every event loop running now ends (a dialog's
    // too), and so does any that starts before Run returns; a Run not yet in its loop
    // returns without entering it. Run's result is then result.
    void EndRun(int result);
    bool Ending() const { return ending_; }
    // Sees each event before its receiver does; true swallows it.
    virtual bool FilterMessage(QObject* receiver, QEvent* event);

protected:
    void SetMainWindow(std::unique_ptr<MdiFrame> frame);
    void SetDocManager(std::unique_ptr<DocManager> manager);
    // Destroys the main window and everything in it (the views close first).
    void DestroyMainWindow();

    // The document manager's notices.
    virtual void OnViewCreated(View& view);
    virtual void OnViewClosed(View& view);

private:
    class EventHook;

    QString name_;
    std::unique_ptr<DocManager> docManager_;
    std::unique_ptr<MdiFrame> mainWindow_;
    std::unique_ptr<HelpViewer> help_;
    std::unique_ptr<EventHook> eventHook_;
    bool ending_ = false;
    int endResult_ = 0;
    std::unique_ptr<QTimer> endTimer_;
};

} // namespace platform
