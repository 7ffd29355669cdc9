#pragma once
// Polygonization parameters that every blob carries, and the field function they apply
// to. Field space is the frame of Value and of the polygonizer; triangles are stored in
// model coordinates, field space with z negated.

#include <string>

class FastObjectSet;

// What the last Polygonize found, for tests, the benchmark and pebble-tool.
struct PolygonizeReport {
    std::string result; // empty, "can't find starting point" or "aborted"
    long long fieldEvaluations = 0;
    long long cubesVisited = 0;
    int vertices = 0;
    long long storageBytes = 0; // the most the run's heap took from the system
    bool outOfStorage = false;  // the heap ran out or the triangle list could not grow
};

class VolumeSpace {
public:
    virtual ~VolumeSpace() = default;

    // Stored in this order: decompose, cellSize, bounds, start.
    void SetParameters(int decompose, float cellSize, int bounds, float x, float y, float z);
    // Appends the triangles of this space's surface to target (the caller flushes it).
    // Polygonizations never overlap: a call made while one runs does nothing.
    void Polygonize(FastObjectSet& target);
    virtual double Value(double x, double y, double z);

    int decompose = 0; // nonzero: six tetrahedra per cube; 0: the cube table
    float cellSize = 0.37f;
    int bounds = 20;
    float start[3] = {0.0f, 0.0f, 0.0f};
};

const PolygonizeReport& LastPolygonizeReport();
