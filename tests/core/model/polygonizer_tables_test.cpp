/*
 * Checks the polygonizer's cube tables by rules that hold for any cube rather than against stored
 * copies. One test walks the edges around each face; the other builds the polygons for all 256
 * sign patterns and compares their edges with those the surface must cross.
 */
#include "core/model/polygonizer_tables.h"
#include "core/model/run_heap.h"

#include <gtest/gtest.h>

#include <set>

namespace {

bool EdgeOnFace(int edge, int face) {
    return kCubeEdges[edge].leftFace == face || kCubeEdges[edge].rightFace == face;
}

// Four clockwise steps around a face visit its four edges and come back.
TEST(CubeTables, ClockwiseStepsGoRoundEachFace) {
    for (int face = 0; face < 6; ++face) {
        for (int start = 0; start < 12; ++start) {
            if (!EdgeOnFace(start, face)) {
                continue;
            }
            std::set<int> seen;
            int edge = start;
            for (int step = 0; step < 4; ++step) {
                edge = NextClockwiseEdge(edge, face);
                // Stops before an edge off the face is fed into the next step.
                ASSERT_TRUE(EdgeOnFace(edge, face)) << "face " << face << " edge " << edge;
                seen.insert(edge);
            }
            EXPECT_EQ(edge, start) << "face " << face;
            // Returning to the start is not enough: a cycle of two edges would also be back after
            // four steps.
            EXPECT_EQ(seen.size(), 4u) << "face " << face;
        }
    }
}

// Every edge whose corners differ in sign is in exactly one polygon of its pattern, and no
// other edge is.
TEST(CubeTables, EachCrossedEdgeBelongsToExactlyOnePolygon) {
    RunHeap heap;
    CubeTablePolygon* table[256];
    ASSERT_TRUE(BuildCubeTable(heap, table));
    for (int pattern = 0; pattern < 256; ++pattern) {
        // A multiset, so that an edge used twice counts as 2 instead of passing as present.
        std::multiset<int> used;
        for (const CubeTablePolygon* p = table[pattern]; p != nullptr; p = p->next) {
            int length = 0;
            for (const CubeTableEdge* e = p->edges; e != nullptr; e = e->next) {
                used.insert(e->edge);
                ++length;
            }
            EXPECT_GE(length, 3) << "pattern " << pattern;
        }
        for (int edge = 0; edge < 12; ++edge) {
            // Bit n of the pattern is the sign of corner n. Pattern 1 sets corner 0 alone, so the
            // three edges meeting there are crossed.
            const bool crossed = ((pattern >> kCubeEdges[edge].firstCorner) & 1) !=
                                 ((pattern >> kCubeEdges[edge].secondCorner) & 1);
            EXPECT_EQ(used.count(edge), crossed ? 1u : 0u)
                << "pattern " << pattern << " edge " << edge;
        }
    }
    // With all corners of one sign nothing is crossed, so the list is empty.
    EXPECT_EQ(table[0], nullptr);
    EXPECT_EQ(table[255], nullptr);
}

} // namespace
