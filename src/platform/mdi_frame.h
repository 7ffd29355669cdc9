#pragma once
// The main MDI frame: menu bar built from its menu descriptor (merged with the active
// child's), control bars at its edges, a status bar with hints, an accelerator table,
// and the head of the command chain. Commands are posted to the frame as events and
// routed from there, so whatever looks at queued events (context help) sees them first.

#include "platform/accelerator_table.h"
#include "platform/command_target.h"
#include "platform/menu_descriptor.h"

#include <QEvent>
#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QMenu;
class QMdiSubWindow;

namespace platform {

class ControlBar;
class MdiChild;
class MdiClient;
class StatusBar;

// The queued form of a command.
class CommandEvent : public QEvent {
public:
    static QEvent::Type EventType();
    explicit CommandEvent(int command) : QEvent(EventType()), command_(command) {}
    int Command() const { return command_; }

private:
    int command_;
};

class MdiFrame : public QMainWindow, public CommandTarget {
    Q_OBJECT
public:
    // client becomes the frame's central widget, owned by the frame.
    MdiFrame(const QString& caption, int menuResourceId, MdiClient* client);
    ~MdiFrame() override;

    MdiClient& Client() const { return *client_; }

    void SetMenuDescriptor(std::unique_ptr<MenuDescriptor> descriptor);
    const MenuDescriptor* GetMenuDescriptor() const { return menuDescriptor_.get(); }
    void SetAccelerators(AcceleratorTable table) { accelerators_ = std::move(table); }
    const AcceleratorTable& Accelerators() const { return accelerators_; }
    void InsertBar(ControlBar* bar, Qt::ToolBarArea edge);
    void InsertStatusBar(StatusBar* bar);
    StatusBar* GetStatusBar() const { return statusBar_; }
    const std::vector<ControlBar*>& ControlBars() const { return controlBars_; }

    // Targets after the frame: the application and its document manager.
    void SetChainTail(CommandChain tail) { chainTail_ = std::move(tail); }
    // Active child's view, active child, client, frame, then the tail.
    CommandChain BuildCommandChain() const;

    // Queues command for routing.
    void PostCommand(int command);
    // Routes command at once; false when no target answered it.
    bool ExecuteCommand(int command);
    CommandState QueryCommandState(int command) const {
        return QueryCommand(BuildCommandChain(), command);
    }

    // Sets the buttons of every control bar from the command chain, and the status bar's
    // view pane from the active view.
    void UpdateControlBars();
    // Sets the items of menu (and its popups) from the command chain.
    void UpdateMenu(QMenu* menu);
    // Updates every popup of the menu bar (as opening each would).
    void UpdateMenuBar();
    // Child captions follow their documents.
    void UpdateChildCaptions();

    // Shows the hint string hintId in the status bar; 0 clears it.
    void ShowHint(int hintId);

    // Key presses in the frame's windows: accelerators and the mode indicators.
    // True when the key was taken as a command.
    bool TranslateKey(const QKeyEvent& event);

    // Asked before the frame closes (the application's may-close check).
    std::function<bool()> canClose;
    // The recently used files, listed above Exit in the popup that holds it as commands
    // recentFirstCommand, recentFirstCommand + 1, ... (their hints numbered alike); no
    // list while recentFirstCommand is 0.
    std::function<QStringList()> recentFiles;
    int recentFirstCommand = 0;
    // Receives the local paths of files dropped on the frame (with acceptDrops on).
    std::function<void(const QStringList& paths)> filesDropped;

protected:
    // Leaving the menu bar (focus or pointer gone, no menu open) clears the hint line.
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void OnSubWindowActivated(QMdiSubWindow* window);
    void RebuildMenuBar(const MenuDescriptor* child);
    void FillWindowList(QMenu* menu);
    void FillRecentFiles(QMenu* menu);
    // The hint of the menu bar title under the pointer; 0 when it is over none.
    int TitleHintUnderPointer() const;

    MdiClient* client_;
    std::unique_ptr<MenuDescriptor> menuDescriptor_;
    bool childMenuMerged_ = false;
    AcceleratorTable accelerators_;
    std::vector<ControlBar*> controlBars_;
    StatusBar* statusBar_ = nullptr;
    CommandChain chainTail_;
    // The title the pointer was last seen over; null between titles. Not owned.
    QAction* hoveredTitle_ = nullptr;
};

} // namespace platform
