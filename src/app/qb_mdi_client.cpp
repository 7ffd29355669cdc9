/*
 * Accepts drags that carry URLs and passes the drop on to the top-level window as a new event,
 * then reports that window's answer back to the drag source through the original event.
 */
#include "app/qb_mdi_client.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>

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

// window() returns the widget itself when it is top-level; the test against this keeps the drop
// from being sent back here without end.
void QBMDIClient::dropEvent(QDropEvent* event) {
    // ForwardDroppedFiles: the main frame handles the drop as if it had been made on it.
    if (QWidget* frame = window(); frame != nullptr && frame != this) {
        // The copy can live on the stack because sendEvent delivers it before returning, so its
        // accepted state is final when it is read below.
        QDropEvent forwarded(event->position(), event->possibleActions(), event->mimeData(),
                             event->buttons(), event->modifiers());
        QCoreApplication::sendEvent(frame, &forwarded);
        event->setAccepted(forwarded.isAccepted());
    }
}
