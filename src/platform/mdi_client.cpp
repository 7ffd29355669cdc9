#include "platform/mdi_client.h"

#include "platform/command_ids.h"
#include "platform/document.h"
#include "platform/mdi_child.h"
#include "platform/view.h"

#include <QStyle>

#include <algorithm>

namespace platform {

MdiClient::MdiClient(QWidget* parent) : QMdiArea(parent) {
    setObjectName(QStringLiteral("mdiClient"));
    OnCommand(kCmCascadeChildren, [this] { Cascade(); });
    OnCommand(kCmTileChildren, [this] { tileSubWindows(); });
    OnCommand(kCmArrangeIcons, [this] { ArrangeIcons(); });
    OnCommand(kCmCloseChildren, [this] { CloseAll(); });
    auto needsChild = [this](CommandEnabler& e) { e.Enable(!children_.empty()); };
    for (int id : {kCmCascadeChildren, kCmTileChildren, kCmArrangeIcons, kCmCloseChildren}) {
        OnCommandEnable(id, needsChild);
    }
}

MdiClient::~MdiClient() {
    destroying_ = true;
    while (!children_.empty()) {
        delete children_.back();
    }
}

MdiChild* MdiClient::ActiveChild() const {
    return qobject_cast<MdiChild*>(currentSubWindow());
}

void MdiClient::Cascade() {
    // Qt's own cascade sizes each frame by its client's size hint, which the views do not
    // give: every frame would shrink to its title bar. Each gets the size of a new frame
    // instead (three quarters of the area, or what its client allows), stepped down and
    // right by a title bar's height, with the active frame last and on top.
    const QSize area = viewport()->size();
    const QSize size(std::max(area.width() * 3 / 4, 200), std::max(area.height() * 3 / 4, 150));
    const int step = std::max(style()->pixelMetric(QStyle::PM_TitleBarHeight), 16);
    std::vector<MdiChild*> order;
    for (MdiChild* child : children_) {
        if (!child->isMinimized() && !child->IsClosed() && child != ActiveChild()) {
            order.push_back(child);
        }
    }
    if (MdiChild* active = ActiveChild(); active != nullptr && !active->isMinimized()) {
        order.push_back(active);
    }
    int offset = 0;
    for (MdiChild* child : order) {
        if (child->isMaximized()) {
            child->showNormal();
        }
        const QSize frame = size.boundedTo(child->maximumSize());
        if (offset > 0 &&
            (offset + frame.width() > area.width() || offset + frame.height() > area.height())) {
            offset = 0;
        }
        child->setGeometry(QRect(QPoint(offset, offset), frame));
        child->raise();
        offset += step;
    }
}

void MdiClient::BringForward(MdiChild* child) {
    if (child == nullptr ||
        std::find(children_.begin(), children_.end(), child) == children_.end()) {
        return;
    }
    if (child->isMinimized()) {
        child->showNormal();
    }
    setActiveSubWindow(child);
    child->raise();
}

bool MdiClient::BringForwardFrameOf(const QWidget* window) {
    for (MdiChild* child : children_) {
        if (window != nullptr && (child == window || child->isAncestorOf(window))) {
            BringForward(child);
            return true;
        }
    }
    return false;
}

void MdiClient::ArrangeIcons() {
    // Minimized frames go in a row along the bottom edge, left to right.
    int x = 0;
    for (MdiChild* child : children_) {
        if (child->isMinimized()) {
            const QSize size = child->size();
            child->move(x, viewport()->height() - size.height());
            x += size.width();
        }
    }
}

bool MdiClient::CloseAll() {
    std::vector<Document*> asked;
    for (MdiChild* child : children_) {
        View* view = child->GetView();
        if (view == nullptr || child->IsClosed()) {
            continue;
        }
        Document* document = &view->GetDocument();
        if (std::find(asked.begin(), asked.end(), document) != asked.end()) {
            continue;
        }
        if (!document->CanClose()) {
            return false;
        }
        asked.push_back(document);
    }
    // Frames leave the list as they are deleted; walk over a copy.
    const std::vector<MdiChild*> frames = children_;
    for (MdiChild* child : frames) {
        child->CloseAsked();
    }
    return true;
}

void MdiClient::AddChild(MdiChild* child) {
    children_.push_back(child);
}

void MdiClient::RemoveChild(MdiChild* child) {
    std::erase(children_, child);
    if (children_.empty() && !destroying_) {
        emit lastChildClosed();
    }
}

} // namespace platform
