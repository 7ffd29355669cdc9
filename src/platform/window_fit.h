#pragma once
// Keeps top-level windows wholly inside the screen's available area (the screen less the
// desktop's panels), frame included, whatever the scale factor and wherever a remembered
// geometry puts them.

#include <QMargins>
#include <QRect>

class QWidget;

namespace platform {

// The window manager's frame around a window that has none yet: the room that the first
// start leaves for it.
inline constexpr QMargins kAssumedFrameMargins{8, 40, 8, 8};

// The client rectangle, moved and then shrunk as little as needed, so that it and its
// frame margins lie inside available. A window that fits already keeps its rectangle.
QRect FitIntoArea(const QRect& client, const QMargins& frame, const QRect& available);

// Fits a top-level window on the screen it is on (the primary screen when it has none):
// shrinks it to the free area and, when it has been given a place (a remembered one, say),
// moves it inside. Maximized and full-screen windows are left alone.
void FitIntoAvailableArea(QWidget& window);

} // namespace platform
