/*
 * Turns menu items, bar buttons, accelerator keys and recent-file entries into command numbers,
 * queues each as an event on the frame, and routes it along a chain headed by the active child's
 * view. The same chain answers for enabled and checked states, so what is shown and what runs rest
 * on one source. Popups are refreshed as they open, while bar buttons change when
 * UpdateControlBars is called. Activating a child that has a menu descriptor rebuilds the whole
 * menu bar, so no pointer to one of its actions may be kept across a rebuild.
 */
#include "platform/mdi_frame.h"

#include "platform/command_ids.h"
#include "platform/control_bar.h"
#include "platform/mdi_child.h"
#include "platform/mdi_client.h"
#include "platform/menu_builder.h"
#include "platform/recent_files.h"
#include "platform/resource_loader.h"
#include "platform/status_bar.h"
#include "platform/view.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolButton>
#include <QUrl>

namespace platform {

namespace {

// These properties mark the entries that the frame itself adds to a popup, so the next fill can
// remove them and leave the resource's own items alone.
constexpr const char* kWindowListProperty = "pebbleWindowList";
constexpr const char* kRecentFileProperty = "pebbleRecentFile";
// Hints are read into a buffer of this many characters, the terminator included.
constexpr int kHintBufferSize = 128;

// Recognises a popup by a command it holds directly, since its title may be translated. Items
// inside nested popups do not count.
bool HoldsCommand(QMenu* menu, int command) {
    for (QAction* action : menu->actions()) {
        if (action->menu() == nullptr && CommandOf(action) == command) {
            return true;
        }
    }
    return false;
}

} // namespace

// The number is registered on the first call and kept, so the events posted and the comparison in
// event() agree.
QEvent::Type CommandEvent::EventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

// When menuResourceId finds no menu, the frame has no descriptor and the menu bar stays unbuilt
// until SetMenuDescriptor supplies one.
MdiFrame::MdiFrame(const QString& caption, int menuResourceId, MdiClient* client)
    : client_(client) {
    setWindowTitle(caption);
    setCentralWidget(client);
    // Qt's button for the menus that a narrow window has no room for.
    if (auto* more = menuBar()->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"))) {
        more->setAccessibleName(QStringLiteral("More Menus"));
        more->setToolTip(more->accessibleName());
    }
    if (const res::MenuResource* menu = res::FindMenu(menuResourceId)) {
        SetMenuDescriptor(std::make_unique<MenuDescriptor>(*menu));
    }
    connect(client, &QMdiArea::subWindowActivated, this, &MdiFrame::OnSubWindowActivated);
    // This signal and a null activation can both follow the last child's closing, in either order.
    // The first to arrive clears childMenuMerged_, so the bar is rebuilt once.
    connect(client, &MdiClient::lastChildClosed, this, [this] {
        if (childMenuMerged_) {
            RebuildMenuBar(nullptr);
        }
    });
    // Highlighting a top-level popup shows its hint too.
    connect(menuBar(), &QMenuBar::hovered, this,
            [this](QAction* action) { ShowHint(HintOf(action)); });
    menuBar()->installEventFilter(this);
    OnCommand(kCmExit, [this] { close(); });
}

// The base class deletes the client after this class's members are gone. An activation signal sent
// then would reach RebuildMenuBar with menuDescriptor_ already destroyed, so the connections are
// cut here.
MdiFrame::~MdiFrame() {
    // The children go first: their views may still ask the chain for states.
    disconnect(client_, nullptr, this, nullptr);
}

// The bar is rebuilt from the new descriptor alone; a child's part is merged in when a child with
// a descriptor is next activated. A null descriptor leaves the present titles standing.
void MdiFrame::SetMenuDescriptor(std::unique_ptr<MenuDescriptor> descriptor) {
    menuDescriptor_ = std::move(descriptor);
    RebuildMenuBar(nullptr);
}

// The bar's pointer stays in controlBars_ for the life of the frame, so the bar must not be
// deleted while UpdateControlBars can still run.
void MdiFrame::InsertBar(ControlBar* bar, Qt::ToolBarArea edge) {
    bar->commandHook = [this](int command) { PostCommand(command); };
    bar->hintHook = [this](int command) { ShowHint(command); };
    addToolBar(edge, bar);
    controlBars_.push_back(bar);
}

void MdiFrame::InsertStatusBar(StatusBar* bar) {
    setStatusBar(bar);
    statusBar_ = bar;
}

// Built afresh on each call because the active child can change between two events. The chain owns
// none of its targets and is meant for immediate use. With no active child it starts at the
// client.
CommandChain MdiFrame::BuildCommandChain() const {
    CommandChain chain;
    if (MdiChild* child = client_->ActiveChild()) {
        chain.push_back(child->GetView());
        chain.push_back(child);
    }
    chain.push_back(client_);
    chain.push_back(const_cast<MdiFrame*>(this));
    chain.insert(chain.end(), chainTail_.begin(), chainTail_.end());
    return chain;
}

// Qt owns the posted event and delivers it from the event loop, so the menu or button that sent
// the command has returned before it runs. States may have changed by then, which is why
// ExecuteCommand asks again.
void MdiFrame::PostCommand(int command) {
    QCoreApplication::postEvent(this, new CommandEvent(command));
}

bool MdiFrame::ExecuteCommand(int command) {
    // A command runs only while its item would be shown enabled (a stale button or
    // accelerator must not reach a target that has just disabled it).
    if (!QueryCommandState(command).enabled) {
        return false;
    }
    return RouteCommand(BuildCommandChain(), command);
}

bool MdiFrame::event(QEvent* event) {
    if (event->type() == CommandEvent::EventType()) {
        ExecuteCommand(static_cast<CommandEvent*>(event)->Command());
        // The event counts as handled even when the command was disabled or no target answered it.
        return true;
    }
    return QMainWindow::event(event);
}

// The Exit command arrives here too, through close(). With canClose unset the close goes ahead.
void MdiFrame::closeEvent(QCloseEvent* event) {
    if (canClose && !canClose()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void MdiFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (filesDropped && event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void MdiFrame::dropEvent(QDropEvent* event) {
    if (!filesDropped || !event->mimeData()->hasUrls()) {
        return;
    }
    QStringList paths;
    // URLs that are not local files are skipped: one file and one web address give one path, and
    // web addresses alone call the receiver with an empty list.
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) {
            paths.push_back(url.toLocalFile());
        }
    }
    event->acceptProposedAction();
    filesDropped(paths);
}

void MdiFrame::UpdateControlBars() {
    const CommandChain chain = BuildCommandChain();
    for (ControlBar* bar : controlBars_) {
        for (ButtonGadget* button : bar->Buttons()) {
            const CommandState state = QueryCommand(chain, button->Command());
            if (button->isEnabled() != state.enabled) {
                button->setEnabled(state.enabled);
            }
            // A command that reports no checked state leaves its button up.
            button->SetPressed(state.checked.value_or(false));
        }
    }
    if (statusBar_ != nullptr) {
        MdiChild* child = client_->ActiveChild();
        View* view = child != nullptr ? child->GetView() : nullptr;
        statusBar_->SetViewText(view != nullptr ? view->StatusText() : QString());
    }
}

// The order matters: recent files go in first so that the loop sets their states from the chain
// like any other command. Window entries carry no command, so the loop has nothing to ask for them
// and FillWindowList sets their checks itself.
void MdiFrame::UpdateMenu(QMenu* menu) {
    if (recentFirstCommand != 0 && HoldsCommand(menu, kCmExit)) {
        FillRecentFiles(menu);
    }
    const CommandChain chain = BuildCommandChain();
    for (QAction* action : CommandItems(menu)) {
        const CommandState state = QueryCommand(chain, CommandOf(action));
        action->setEnabled(state.enabled);
        // Without a checked state the item keeps the check it has, for instance one given by the
        // resource.
        if (state.checked.has_value()) {
            action->setCheckable(true);
            action->setChecked(*state.checked);
        }
    }
    if (HoldsCommand(menu, kCmCascadeChildren)) {
        FillWindowList(menu);
    }
}

void MdiFrame::UpdateMenuBar() {
    for (QAction* top : menuBar()->actions()) {
        if (QMenu* menu = top->menu()) {
            UpdateMenu(menu);
        }
    }
}

void MdiFrame::UpdateChildCaptions() {
    for (MdiChild* child : client_->Children()) {
        child->UpdateCaption();
    }
}

void MdiFrame::FillRecentFiles(QMenu* menu) {
    QAction* exitItem = nullptr;
    // actions() returns a copy of the list, so taking entries out does not disturb the loop.
    for (QAction* action : menu->actions()) {
        if (action->property(kRecentFileProperty).toBool()) {
            menu->removeAction(action);
            action->deleteLater();
        } else if (action->menu() == nullptr && CommandOf(action) == kCmExit) {
            exitItem = action;
        }
    }
    const QStringList paths = recentFiles ? recentFiles() : QStringList();
    // The old entries are already gone here, so a list that has become empty also disappears from
    // the menu.
    if (paths.isEmpty() || exitItem == nullptr) {
        return;
    }
    // The list stands just above Exit, closed off by a separator of its own.
    for (int i = 0; i < paths.size() && i < kMaxRecentFiles; ++i) {
        auto* entry = new QAction(RecentFileItemText(i, paths[i]), menu);
        // With recentFirstCommand at 100, the third file (i = 2) gets command and hint 102. The
        // kMaxRecentFiles numbers from the first one on must therefore be free of other commands.
        const int command = recentFirstCommand + i;
        SetCommandOf(entry, command, command);
        entry->setProperty(kRecentFileProperty, true);
        connect(entry, &QAction::triggered, this, [this, command] { PostCommand(command); });
        // Each entry goes directly before Exit and so after the previous one: files A and B give
        // A, B, separator, Exit.
        menu->insertAction(exitItem, entry);
    }
    QAction* separator = new QAction(menu);
    separator->setSeparator(true);
    separator->setProperty(kRecentFileProperty, true);
    menu->insertAction(exitItem, separator);
}

void MdiFrame::FillWindowList(QMenu* menu) {
    for (QAction* action : menu->actions()) {
        if (action->property(kWindowListProperty).toBool()) {
            menu->removeAction(action);
            action->deleteLater();
        }
    }
    const auto& children = client_->Children();
    if (children.empty()) {
        return;
    }
    QAction* separator = menu->addSeparator();
    separator->setProperty(kWindowListProperty, true);
    MdiChild* active = client_->ActiveChild();
    int number = 1;
    for (MdiChild* child : children) {
        // An unlisted view's frame takes no number, so the numbering has no gaps. A frame without
        // a view is listed.
        if (const View* view = child->GetView(); view != nullptr && !view->IsListedWindow()) {
            continue;
        }
        // Only the first nine get a mnemonic digit: 3 gives "&3 ", while 10 gives "10 " with no
        // ampersand.
        const QString prefix =
            number < 10 ? QStringLiteral("&%1 ").arg(number) : QStringLiteral("%1 ").arg(number);
        QAction* entry = menu->addAction(prefix + child->windowTitle());
        entry->setProperty(kWindowListProperty, true);
        entry->setCheckable(true);
        entry->setChecked(child == active);
        // A frame closed since the menu was filled is passed over.
        connect(entry, &QAction::triggered, this, [this, child] { client_->BringForward(child); });
        ++number;
    }
}

void MdiFrame::OnSubWindowActivated(QMdiSubWindow* window) {
    auto* child = qobject_cast<MdiChild*>(window);
    // Qt also reports a null window when the area loses its active window while children remain
    // open; the merged menu then stays.
    if (child == nullptr) {
        // Only the last child's closing brings the frame's own menu back.
        if (client_->Children().empty() && childMenuMerged_) {
            RebuildMenuBar(nullptr);
        }
        return;
    }
    // A child without a descriptor leaves the bar as it stands.
    if (const MenuDescriptor* descriptor = child->GetMenuDescriptor()) {
        RebuildMenuBar(descriptor);
    }
}

void MdiFrame::RebuildMenuBar(const MenuDescriptor* child) {
    childMenuMerged_ = child != nullptr;
    hoveredTitle_ = nullptr; // the titles are made anew
    if (!menuDescriptor_) {
        return;
    }
    // The hooks are copied into the connections of the new popups and items, so this local may go
    // out of scope.
    MenuHooks hooks;
    hooks.command = [this](int command) { PostCommand(command); };
    hooks.aboutToShow = [this](QMenu* menu) { UpdateMenu(menu); };
    hooks.highlighted = [this](int hintId) { ShowHint(hintId); };
    // A popup closing under a title that the pointer has moved to leaves that title's hint.
    hooks.closed = [this] { ShowHint(TitleHintUnderPointer()); };
    FillMenuBar(menuBar(), MergeMenus(*menuDescriptor_, child), hooks);
}

bool MdiFrame::eventFilter(QObject* watched, QEvent* event) {
    // A popup's hint is shown while its title is highlighted; Escape out of the menu bar,
    // or the pointer moving off it, ends the menu without closing a popup.
    if (watched == menuBar() &&
        (event->type() == QEvent::FocusOut || event->type() == QEvent::Leave) &&
        QApplication::activePopupWidget() == nullptr) {
        // Moving from a title into its open popup also makes the pointer leave the bar; the popup
        // test keeps the hint in that case.
        ShowHint(0);
    }
    // Moving over the titles, with or without a popup open, shows the hint of the title
    // under the pointer, and none between titles.
    if (watched == menuBar() && event->type() == QEvent::MouseMove) {
        const auto* move = static_cast<QMouseEvent*>(event);
        QAction* title = menuBar()->actionAt(move->position().toPoint());
        // Acting only on a change of title spares a string lookup for each small movement along
        // the same title.
        if (title != hoveredTitle_) {
            hoveredTitle_ = title;
            ShowHint(title != nullptr ? HintOf(title) : 0);
        }
    }
    // The events are only observed here; the menu bar still handles them itself.
    return QMainWindow::eventFilter(watched, event);
}

int MdiFrame::TitleHintUnderPointer() const {
    const QPoint at = menuBar()->mapFromGlobal(QCursor::pos());
    QAction* title = menuBar()->rect().contains(at) ? menuBar()->actionAt(at) : nullptr;
    return title != nullptr ? HintOf(title) : 0;
}

void MdiFrame::ShowHint(int hintId) {
    if (statusBar_ == nullptr) {
        return;
    }
    QString text = hintId != 0 ? LoadString(hintId) : QString();
    // With a buffer of 128, at most 127 characters are shown: a hint of 200 is cut to its first
    // 127.
    statusBar_->SetHintText(text.left(kHintBufferSize - 1));
}

// The indicators are flipped on each press, not read from the keyboard. Such a key still goes on
// to the accelerator table, and flipping an indicator does not by itself make the result true.
bool MdiFrame::TranslateKey(const QKeyEvent& event) {
    // A key held down repeats its press, which would flip the indicator back and forth.
    if (statusBar_ != nullptr && !event.isAutoRepeat()) {
        switch (event.key()) {
        case Qt::Key_CapsLock:
            statusBar_->ToggleModeIndicator(StatusMode::CapsLock);
            break;
        case Qt::Key_NumLock:
            statusBar_->ToggleModeIndicator(StatusMode::NumLock);
            break;
        case Qt::Key_ScrollLock:
            statusBar_->ToggleModeIndicator(StatusMode::ScrollLock);
            break;
        case Qt::Key_Insert:
            if ((event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) ==
                0) {
                statusBar_->ToggleModeIndicator(StatusMode::Overtype);
            }
            break;
        default:
            break;
        }
    }
    const int command = accelerators_.Match(event);
    // The key of a disabled command is not taken, so the caller can let it go on to the focused
    // window.
    if (command == 0 || !QueryCommandState(command).enabled) {
        return false;
    }
    PostCommand(command);
    return true;
}

} // namespace platform
