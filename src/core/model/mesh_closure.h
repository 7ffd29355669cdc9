#pragma once
// Whether triangles form closed surfaces: vertices are welded where their positions are
// equal (the polygonizer shares each edge vertex, so equal floats are the same vertex),
// and every edge must be used by exactly two triangles that run along it in opposite
// directions.

#include "core/model/field.h"

#include <cstddef>

struct MeshClosure {
    long long edges = 0;
    long long openEdges = 0;     // used by one triangle only
    long long overusedEdges = 0; // used by three or more
    long long flippedEdges = 0;  // used twice in the same direction: inconsistent winding
    bool Closed() const {
        return edges > 0 && openEdges == 0 && overusedEdges == 0 && flippedEdges == 0;
    }
};

MeshClosure CheckClosure(const LTriangle* triangles, std::size_t count);
