#pragma once
// Fixed tables of the polygonizer's cube: corner numbering n = 4a + 2b + c (offsets along
// x, y, z), faces 0 -x, 1 +x, 2 -y, 3 +y, 4 -z, 5 +z, and the twelve edges.

class RunHeap;

// The six tetrahedra of a cube, by corner numbers.
constexpr int kTetrahedra[6][4] = {{0, 2, 4, 1}, {6, 2, 1, 4}, {6, 2, 3, 1},
                                   {6, 4, 1, 5}, {6, 1, 3, 5}, {6, 3, 7, 5}};

struct CubeEdge {
    int firstCorner;
    int secondCorner;
    int leftFace;
    int rightFace;
};
extern const CubeEdge kCubeEdges[12];

// The next edge clockwise after edge e around face f.
int NextClockwiseEdge(int edge, int face);
// The face on the other side of edge e from face f.
int OtherFace(int edge, int face);

// The cube table: for each of the 256 corner sign patterns (bit n = corner n positive) a
// list of polygons, each a list of edges. It lives in a run's heap and is built anew in
// every run.
struct CubeTableEdge {
    int edge;
    CubeTableEdge* next;
};
struct CubeTablePolygon {
    CubeTableEdge* edges;
    CubeTablePolygon* next;
};
// Fills heads[256]; false when the heap ran out (the heads built so far stay valid).
bool BuildCubeTable(RunHeap& heap, CubeTablePolygon* heads[256]);
