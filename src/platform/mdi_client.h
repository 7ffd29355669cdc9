#pragma once
// The main frame's client area holding the child frames. It answers the Window
// commands (cascade, tile, arrange icons, close all) and keeps the list of its children.

#include "platform/command_target.h"

#include <QMdiArea>

#include <vector>

namespace platform {

class MdiChild;

class MdiClient : public QMdiArea, public CommandTarget {
    Q_OBJECT
public:
    explicit MdiClient(QWidget* parent = nullptr);
    // Closes the child frames while the list they leave still exists.
    ~MdiClient() override;

    // Open child frames in creation order.
    const std::vector<MdiChild*>& Children() const { return children_; }
    // The active child frame, also while the main window itself is not active.
    MdiChild* ActiveChild() const;
    // Cascade: the open frames overlap down and to the right, each at a usable size.
    void Cascade();
    void ArrangeIcons();
    // Makes child the active frame, on top, restored first when it is an icon.
    void BringForward(MdiChild* child);
    // The same for the frame that holds window; false when no frame does.
    bool BringForwardFrameOf(const QWidget* window);
    // Close All: asks every document shown in a frame once, in frame order, whether it
    // may close (a modified one prompts to save); a refusal (Cancel) ends the command
    // with every frame still open. Then closes every frame. False when refused.
    bool CloseAll();

    // Bookkeeping of MdiChild's constructor and destructor.
    void AddChild(MdiChild* child);
    void RemoveChild(MdiChild* child);

signals:
    // The last child frame has gone.
    void lastChildClosed();

private:
    std::vector<MdiChild*> children_;
    bool destroying_ = false;
};

} // namespace platform
