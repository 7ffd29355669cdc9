/*
 * Works out, for each sign pattern of a cube's eight corners, the polygons that run through its
 * crossed edges. BuildCubeTable walks from crossed edge to crossed edge, using NextClockwiseEdge
 * to go round a face and OtherFace to change to the neighbouring face. The nodes come from the
 * caller's RunHeap, so the lists last no longer than that heap.
 */
#include "core/model/polygonizer_tables.h"

#include "core/model/run_heap.h"

const CubeEdge kCubeEdges[12] = {
    {0, 1, 2, 0}, {2, 3, 0, 3}, {0, 2, 0, 4}, {1, 3, 5, 0}, {4, 5, 1, 2}, {6, 7, 3, 1},
    {4, 6, 4, 1}, {5, 7, 1, 5}, {0, 4, 4, 2}, {1, 5, 2, 5}, {2, 6, 3, 4}, {3, 7, 5, 3},
};

namespace {

// Per edge: the face it is tested against, the next edge on that face, the next edge on
// its other face.
struct ClockwiseStep {
    int face;
    int onFace;
    int otherwise;
};
const ClockwiseStep kClockwise[12] = {
    {0, 3, 8}, {0, 2, 11}, {0, 0, 10}, {0, 1, 9}, {1, 6, 9}, {1, 7, 10},
    {1, 5, 8}, {1, 4, 11}, {2, 4, 2},  {2, 0, 7}, {3, 1, 6}, {3, 5, 3},
};

} // namespace

// The face must be one of the edge's two, since any value but step.face counts as the other: edge
// 0 leads to 3 on face 0 and to 8 on face 2.
int NextClockwiseEdge(int edge, int face) {
    const ClockwiseStep& step = kClockwise[edge];
    return face == step.face ? step.onFace : step.otherwise;
}

int OtherFace(int edge, int face) {
    const CubeEdge& e = kCubeEdges[edge];
    return face != e.leftFace ? e.leftFace : e.rightFace;
}

bool BuildCubeTable(RunHeap& heap, CubeTablePolygon* heads[256]) {
    for (int pattern = 0; pattern < 256; ++pattern) {
        heads[pattern] = nullptr;
    }
    for (int pattern = 0; pattern < 256; ++pattern) {
        auto positive = [pattern](int corner) { return ((pattern >> corner) & 1) != 0; };
        auto crossed = [&positive](int edge) {
            return positive(kCubeEdges[edge].firstCorner) !=
                   positive(kCubeEdges[edge].secondCorner);
        };
        bool done[12] = {};
        for (int start = 0; start < 12; ++start) {
            if (done[start] || !crossed(start)) {
                continue;
            }
            auto* polygon =
                static_cast<CubeTablePolygon*>(heap.Allocate(1, sizeof(CubeTablePolygon)));
            if (polygon == nullptr) {
                return false;
            }
            int edge = start;
            int face = positive(kCubeEdges[start].firstCorner) ? kCubeEdges[start].rightFace
                                                               : kCubeEdges[start].leftFace;
            // Pattern 1 crosses edges 0, 2 and 8. From edge 0 on face 0 the walk passes 3 and 1 to
            // reach 2, changes to face 4, passes 10 and 6 to reach 8, changes to face 2 and
            // returns through 4 and 9 to 0.
            for (;;) {
                edge = NextClockwiseEdge(edge, face);
                done[edge] = true;
                if (!crossed(edge)) {
                    continue;
                }
                auto* node = static_cast<CubeTableEdge*>(heap.Allocate(1, sizeof(CubeTableEdge)));
                if (node == nullptr) {
                    return false;
                }
                node->edge = edge;
                // Adding at the front reverses the walk, so pattern 1 is stored as 0, 8, 2. The
                // list ends in null because Allocate returns zeroed memory.
                node->next = polygon->edges;
                polygon->edges = node;
                if (edge == start) {
                    break;
                }
                face = OtherFace(edge, face);
            }
            // Linked only once closed, so running out of heap leaves no half-built polygon in
            // heads.
            polygon->next = heads[pattern];
            heads[pattern] = polygon;
        }
    }
    return true;
}
