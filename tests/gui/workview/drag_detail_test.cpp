// How coarse a surface a drag step can afford, from the times of the steps before it.

#include "gui/workview/drag_detail.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

struct Step {
    double tessellation;
    double whole;
};

struct DragCase {
    const char* what;
    double atPress; // the last whole retessellation at the chosen detail
    std::vector<Step> steps;
    int level;
    bool live;
};

} // namespace

TEST(DragDetailTest, ChoosesTheFinestLevelThatLeavesRoomForTheFrame) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const DragCase cases[] = {
        {"a quick model keeps its detail", 0.005, {}, 0, true},
        {"no time measured", 0.0, {}, 0, true},
        {"a negative time", -1.0, {}, 0, true},
        // 0.05 s x 2^(-q/2) <= 0.8 x 16 ms first at q = 4.
        {"four times the frame: cells twice the size", 0.05, {}, 4, true},
        {"a second at the chosen detail: the coarsest", 1.0, {}, DragDetail::kCoarsestLevel, true},
        {"too slow even at the coarsest", 40.0, {}, DragDetail::kCoarsestLevel, false},
        {"a time that is not a number", nan, {}, DragDetail::kCoarsestLevel, false},
        {"an endless time", inf, {}, DragDetail::kCoarsestLevel, false},
        // Room 12 ms; a finer level must fit in 60 % of it: 3 ms x 2^(1/2)^2 = 6 ms at 2.
        {"a quick step refines", 0.05, {{0.003, 0.007}}, 2, true},
        // 8 ms fits in 80 % of 12 ms; one level finer (11.3 ms) does not fit in 60 %.
        {"a step near the frame keeps its level", 0.05, {{0.008, 0.012}}, 4, true},
        // Only 16 - 2 = 14 ms of room at level 0: 20 ms x 2^(-q/2) <= 11.2 ms at q = 2.
        {"a slow step coarsens", 0.0, {{0.020, 0.022}}, 2, true},
        // The frame alone takes 30 ms: the surface still gets a quarter of the budget, 4 ms,
        // and 4 ms x 2^(-1/2) fits in 80 % of it.
        {"a frame larger than the budget", 0.0, {{0.004, 0.034}}, 1, true},
        {"never finer than the chosen detail", 0.05, {{0.0001, 0.001}, {0.0001, 0.001}}, 0, true},
        {"a step that turns slow stops the drag's retessellation",
         0.0,
         {{40.0, 40.0}},
         DragDetail::kCoarsestLevel,
         false},
    };
    for (const DragCase& c : cases) {
        DragDetail detail;
        detail.Begin(c.atPress);
        for (const Step& step : c.steps) {
            detail.StepTook(step.tessellation, step.whole);
        }
        EXPECT_EQ(detail.Level(), c.level) << c.what;
        EXPECT_EQ(detail.Live(), c.live) << c.what;
        EXPECT_FLOAT_EQ(detail.CellScale(), std::exp2(static_cast<float>(c.level) / 4.0f))
            << c.what;
    }
}

TEST(DragDetailTest, EveryDragStartsAgainFromTheTimeAtThePress) {
    DragDetail detail;
    detail.Begin(1.0);
    detail.StepTook(40.0, 40.0);
    ASSERT_FALSE(detail.Live());
    detail.Begin(0.001);
    EXPECT_TRUE(detail.Live());
    EXPECT_EQ(detail.Level(), 0);
    EXPECT_EQ(detail.CellScale(), 1.0f);
}
