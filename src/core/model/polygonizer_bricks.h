#pragma once
// The mended walk on every core. The cubes a walk visits are the cubes that the faces the
// surface crosses join to its seed cube; which cubes they are does not depend on the order
// they are met in. So the lattice is cut into bricks of 16 x 16 x 16 cubes, and in each round
// every brick that was handed new cubes walks them on as far as its own cubes go, one brick a
// thread, handing the cubes it reaches across its faces to its neighbours for the next round.
// When no brick has cubes left, every brick makes the triangles of its visited cubes, cube by
// cube in lattice order, and the bricks are put together in lattice order too: the triangles
// and their vertex numbers are the same whatever the number of threads, and as a set they are
// the triangles of the walk cube by cube.

#include "core/model/polygonizer.h"
#include "core/model/polygonizer_tables.h"
#include "core/model/polygonizer_vertices.h"

class RunHeap;

struct BrickWalkInput {
    FieldSampler field;
    double size = 0.0;
    Point start = {0, 0, 0}; // corner (i, j, k) lies at start + (i - 0.5) x size on each axis
    int bounds = 0;          // cubes with every index within +-bounds
    PolygonizerMode mode = PolygonizerMode::CubeTable;
    const PolygonizerMends* mends = nullptr; // not null
    PolygonizerConsumer consumer = nullptr;
    CubeTablePolygon* const* cubeTable = nullptr; // the run's 256 entries
};

struct BrickWalkOutcome {
    const char* result = nullptr; // null: the whole surface was delivered
    long long evaluations = 0;
    long long triangles = 0; // delivered, or counted in a run that only counts
    long long cubes = 0;
    int parts = 0;
    int vertices = 0;
};

// Walks from cube (0, 0, 0), then from the mends' seeds and hollow seeds, and delivers the
// triangles to the consumer on the calling thread. Storage comes from heap.
BrickWalkOutcome WalkBricks(RunHeap& heap, const BrickWalkInput& in);
