/*
 * Compares the client rectangle that platform::FitIntoArea returns with exact expected values,
 * given a client rectangle, frame margins and a screen's free area. One table covers windows that
 * fit, stick out or are too large, and the last test covers an area with no room for the frame.
 */
#include "platform/window_fit.h"

#include <gtest/gtest.h>

namespace {

struct FitCase {
    const char* name;
    QRect client;
    QRect fitted;
};

} // namespace

// The screen's free area is 0,0 1280 x 1000 (a panel below); frames add 8 px at the sides
// and the bottom and 40 px of title bar above.
TEST(WindowFit, TheWindowAndItsFrameEndUpInsideTheFreeArea) {
    const QRect available(0, 0, 1280, 1000);
    const QMargins frame(8, 40, 8, 8);
    const FitCase cases[] = {
        {"a window that fits keeps its place and size", QRect(100, 100, 900, 680),
         QRect(100, 100, 900, 680)},
        {"remembered past the right and the bottom edge: moved back", QRect(900, 800, 900, 680),
         QRect(372, 312, 900, 680)},
        {"remembered above the top: its title bar comes back", QRect(50, 10, 600, 400),
         QRect(50, 40, 600, 400)},
        {"left of the screen (a screen since unplugged)", QRect(-2000, 300, 600, 400),
         QRect(8, 300, 600, 400)},
        {"larger than the screen (a scale factor of 2): shrunk to the free area",
         QRect(0, 0, 1354, 1200), QRect(8, 40, 1264, 952)},
    };
    for (const FitCase& c : cases) {
        const QRect fitted = platform::FitIntoArea(c.client, frame, available);
        EXPECT_EQ(fitted, c.fitted) << c.name;
        // The result is a client rectangle, so the frame is added back first: 8,40 1264 x 952
        // grows to 0,0 1280 x 1000.
        EXPECT_TRUE(available.contains(fitted.marginsAdded(frame))) << c.name;
    }
}

TEST(WindowFit, AnAreaTooSmallForTheFrameLeavesTheWindowAlone) {
    const QRect client(10, 10, 300, 200);
    // The frame alone needs 16 x 48 px.
    EXPECT_EQ(platform::FitIntoArea(client, QMargins(8, 40, 8, 8), QRect(0, 0, 10, 30)), client);
}
