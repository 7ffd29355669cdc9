/*
 * Runs G3dLineSphereIntersect over a table of lines (a point, then a direction) and spheres (a
 * centre, then a radius), checking the returned flag and, on a hit, the reported point.
 */
#include "core/g3d/g3d.h"

#include <gtest/gtest.h>

namespace {

TEST(LineSphereIntersect, MeetsMissesAndTouches) {
    struct Case {
        const char* name;
        float line[6];
        float sphere[4];
        int expected;
        float point[3]; // the intersection nearest to the line's point, when met
    };
    // A line extends both ways: from (0, 0, 1) along (0, 0, -2) it meets the sphere at z 2 and z
    // -2, and z 2 is expected, being 1 away rather than 3.
    const Case cases[] = {
        {"through the centre", {0, 0, 10, 0, 0, -1}, {0, 0, 0, 2}, 1, {0, 0, 2}},
        {"passes beside", {3, 0, 10, 0, 0, -1}, {0, 0, 0, 2}, 0, {}},
        {"tangent", {2, 0, 10, 0, 0, -1}, {0, 0, 0, 2}, 1, {2, 0, 0}},
        {"sphere behind the point still counts",
         {0, 0, -10, 0, 0, -1},
         {0, 0, 0, 2},
         1,
         {0, 0, -2}},
        {"point inside", {0, 0, 1, 0, 0, -2}, {0, 0, 0, 2}, 1, {0, 0, 2}},
        {"long direction, offset centre", {0, 5, 0, 10, 0, 0}, {7, 5, 1, 1}, 1, {7, 5, 0}},
        {"no direction, point outside", {0, 0, 5, 0, 0, 0}, {0, 0, 0, 2}, 0, {}},
        {"no direction, point inside", {0, 0, 1, 0, 0, 0}, {0, 0, 0, 2}, 1, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        // No expected point is near -99, so a hit that leaves the output unwritten fails.
        float point[3] = {-99, -99, -99};
        ASSERT_EQ(G3dLineSphereIntersect(c.line, c.sphere, point), c.expected) << c.name;
        if (c.expected != 0) {
            for (int a = 0; a < 3; ++a) {
                EXPECT_NEAR(point[a], c.point[a], 1e-5f) << c.name << " axis " << a;
            }
        }
    }
}

} // namespace
