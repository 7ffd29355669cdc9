// The help viewer opens wholly on screen: on a screen smaller than it, beside a window at
// the screen's edge, and on a second screen to the right of the first.

#include "platform/help_viewer.h"

#include <gtest/gtest.h>

namespace {

TEST(HelpViewer, OpensWhollyWithinTheScreensFreeArea) {
    const QSize wanted(536, 468); // the viewer and the window manager's frame
    struct Case {
        const char* name;
        QRect available;
        QRect from;
        QRect expected;
    };
    const Case cases[] = {
        {"below and right of the window it comes from", QRect(0, 0, 1280, 1024),
         QRect(100, 80, 900, 680), QRect(140, 120, 536, 468)},
        {"in the middle without such a window", QRect(0, 0, 1280, 1024), QRect(),
         QRect(371, 277, 536, 468)},
        {"a scaled screen smaller than the viewer", QRect(0, 24, 512, 360), QRect(0, 24, 500, 340),
         QRect(0, 24, 512, 360)},
        {"a window near the bottom right corner", QRect(0, 0, 1280, 1024),
         QRect(1000, 900, 300, 200), QRect(744, 556, 536, 468)},
        {"a second screen right of the first", QRect(1280, 0, 800, 600), QRect(1900, -50, 400, 300),
         QRect(1544, 0, 536, 468)},
    };
    for (const Case& c : cases) {
        const QRect placed = platform::PlaceWholly(c.available, c.from, wanted);
        EXPECT_EQ(placed, c.expected) << c.name;
        EXPECT_TRUE(c.available.contains(placed)) << c.name;
    }
}

} // namespace
