#include "platform/mdi_client.h"

#include "platform/command_ids.h"
#include "platform/document.h"
#include "platform/mdi_child.h"
#include "platform/view.h"

#include <algorithm>

namespace platform {

MdiClient::MdiClient(QWidget* parent) : QMdiArea(parent) {
    setObjectName(QStringLiteral("mdiClient"));
    OnCommand(kCmCascadeChildren, [this] { cascadeSubWindows(); });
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
