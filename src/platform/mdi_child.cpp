#include "platform/mdi_child.h"

#include "platform/document.h"
#include "platform/mdi_client.h"
#include "platform/view.h"

#include <QCloseEvent>

namespace platform {

MdiChild::MdiChild(MdiClient& client, const QString& caption, QWidget* clientWindow,
                   bool shrinkToClient)
    : client_(&client), caption_(caption), shrinkToClient_(shrinkToClient) {
    setAttribute(Qt::WA_DeleteOnClose);
    if (clientWindow != nullptr) {
        setWidget(clientWindow);
    }
    client.AddChild(this);
    UpdateCaption();
}

MdiChild::~MdiChild() {
    client_->RemoveChild(this);
}

View* MdiChild::GetView() const {
    return View::FromWindow(widget());
}

void MdiChild::SetMenuDescriptor(std::unique_ptr<MenuDescriptor> descriptor) {
    menuDescriptor_ = std::move(descriptor);
}

void MdiChild::Create() {
    client_->addSubWindow(this);
    if (!shrinkToClient_) {
        const QSize area = client_->viewport()->size();
        resize(std::max(area.width() * 3 / 4, 200), std::max(area.height() * 3 / 4, 150));
    } else {
        adjustSize();
    }
    show();
    KeepInsideClient();
}

void MdiChild::KeepInsideClient() {
    // Qt places a new child where it overlaps the others least, which may push it past the
    // right or bottom edge; slide it back so its caption and close box can be reached.
    const QSize area = client_->viewport()->size();
    QRect frame = geometry();
    frame.moveLeft(std::max(0, std::min(frame.left(), area.width() - frame.width())));
    frame.moveTop(std::max(0, std::min(frame.top(), area.height() - frame.height())));
    if (frame.topLeft() != pos()) {
        move(frame.topLeft());
    }
}

void MdiChild::UpdateCaption() {
    if (!caption_.isEmpty()) {
        setWindowTitle(caption_);
    } else if (const View* view = GetView()) {
        const QString title = view->Caption();
        if (windowTitle() != title) {
            setWindowTitle(title);
        }
    }
    // A screen reader names the view inside by what the caption names: its document.
    if (QWidget* client = widget();
        client != nullptr && client->accessibleName() != windowTitle()) {
        client->setAccessibleName(windowTitle());
    }
}

MdiChild* MdiChild::Holding(const QWidget* window) {
    for (const QWidget* up = window; up != nullptr; up = up->parentWidget()) {
        if (auto* frame = qobject_cast<const MdiChild*>(up)) {
            return const_cast<MdiChild*>(frame);
        }
    }
    return nullptr;
}

namespace {

// Views whose frames are still open. A closed frame is deleted only at the next turn of
// the event loop, so its view is still in the document's list until then; counting it
// would let two frames closed in one go both think another view is left.
std::size_t OpenViews(const Document& document) {
    std::size_t open = 0;
    for (View* view : document.Views()) {
        const MdiChild* frame = MdiChild::Holding(view->GetWindow());
        if (frame == nullptr || !frame->IsClosed()) {
            ++open;
        }
    }
    return open;
}

} // namespace

void MdiChild::CloseAsked() {
    asked_ = true;
    if (!close()) {
        asked_ = false;
    }
}

void MdiChild::closeEvent(QCloseEvent* event) {
    if (closed_) {
        QMdiSubWindow::closeEvent(event);
        return;
    }
    View* view = GetView();
    if (view != nullptr && !asked_) {
        Document& document = view->GetDocument();
        const bool lastView = OpenViews(document) <= 1;
        const bool mayClose = lastView ? document.CanClose() : view->CanClose();
        if (!mayClose) {
            event->ignore();
            return;
        }
    }
    closed_ = true;
    QMdiSubWindow::closeEvent(event);
}

} // namespace platform
