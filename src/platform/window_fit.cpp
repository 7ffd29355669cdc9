#include "platform/window_fit.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace platform {

namespace {

QMargins MarginsBetween(const QRect& frame, const QRect& client) {
    return QMargins(client.left() - frame.left(), client.top() - frame.top(),
                    frame.right() - client.right(), frame.bottom() - client.bottom());
}

// A window not yet mapped has no frame to measure; another window that has one shows
// what the window manager adds.
QMargins FrameMarginsOf(const QWidget& window) {
    const QMargins own = MarginsBetween(window.frameGeometry(), window.geometry());
    if (!own.isNull()) {
        return own;
    }
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other != &window && other->isVisible() && other->frameGeometry() != other->geometry()) {
            return MarginsBetween(other->frameGeometry(), other->geometry());
        }
    }
    return kAssumedFrameMargins;
}

} // namespace

QRect FitIntoArea(const QRect& client, const QMargins& frame, const QRect& available) {
    const QRect room = available.marginsRemoved(frame);
    if (room.isEmpty()) {
        return client;
    }
    QRect fitted(client.topLeft(), client.size().boundedTo(room.size()));
    fitted.moveLeft(std::clamp(fitted.left(), room.left(), room.right() - fitted.width() + 1));
    fitted.moveTop(std::clamp(fitted.top(), room.top(), room.bottom() - fitted.height() + 1));
    return fitted;
}

void FitIntoAvailableArea(QWidget& window) {
    if (!window.isWindow() || window.isMaximized() || window.isFullScreen()) {
        return;
    }
    const QScreen* screen = window.screen();
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen == nullptr) {
        return;
    }
    const QMargins frame = FrameMarginsOf(window);
    const QRect fitted = FitIntoArea(window.geometry(), frame, screen->availableGeometry());
    if (fitted.size() != window.size()) {
        window.resize(fitted.size());
    }
    // A window nobody placed is placed by Qt (a dialog, over its parent) or by the window
    // manager, each of which keeps it on the screen once it fits there. move() places the
    // frame's corner, also for a window whose frame is not there yet.
    if (window.testAttribute(Qt::WA_Moved) && fitted.topLeft() != window.geometry().topLeft()) {
        window.move(fitted.topLeft() - QPoint(frame.left(), frame.top()));
    }
}

} // namespace platform
