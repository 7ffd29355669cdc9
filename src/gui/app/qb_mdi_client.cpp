#include "gui/app/qb_mdi_client.h"

#include "platform/mdi_frame.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

QBMDIClient::QBMDIClient(QWidget* parent) : platform::MdiClient(parent) {
    setAcceptDrops(true);
    RegisterPrintCommands();
}

QBMDIClient::~QBMDIClient() = default;

void QBMDIClient::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void QBMDIClient::dropEvent(QDropEvent* event) {
    // ForwardDroppedFiles: the main frame's handler gets the files as if they had been
    // dropped on the frame. Not as a second drop event: while a drag is on, Qt delivers
    // every drop to the widget under the drag, this one, which would forward it forever.
    auto* frame = qobject_cast<platform::MdiFrame*>(window());
    if (frame == nullptr || !frame->filesDropped || !event->mimeData()->hasUrls()) {
        return;
    }
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) {
            paths.push_back(url.toLocalFile());
        }
    }
    event->acceptProposedAction();
    frame->filesDropped(paths);
}
