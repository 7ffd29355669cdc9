#pragma once
// The polygonizer's surface vertices: a point on a lattice edge whose ends lie on either
// side of the surface, found by bisection, with a unit normal from the field's differences.
// Both walks, the one as written and the one on every core, finish their vertices here, so
// a vertex has the same bits whichever walk made it.

#include "core/model/polygonizer.h"

struct Point {
    double x, y, z;
};

// A vertex whose id is handed out but whose position is still to be found on the lattice
// edge p1-p2 (v: the sign of the value at p1).
struct PendingVertex {
    Point p1, p2;
    double v;
    int id;
};

constexpr int kBisectionSteps = 10;
// Enough edges in flight that the bisections' dependent evaluation chains overlap, few
// enough that the points of one batch stay in the first-level cache.
constexpr int kLanes = 32;
// Field values that finishing one vertex takes: the bisection's, then four for its normal.
constexpr long long kValuesPerVertex = kBisectionSteps + 4;

// The field as a run sees it; safe to call from several threads at once when the run's
// functions are.
struct FieldSampler {
    PolygonizerFunction f;
    PolygonizerBatchFunction batch; // may be null: f point by point
    void Values(const double* x, const double* y, const double* z, double* values,
                int count) const {
        if (batch != nullptr) {
            batch(x, y, z, values, count);
            return;
        }
        for (int n = 0; n < count; ++n) {
            values[n] = f(x[n], y[n], z[n]);
        }
    }
};

// Finishes up to kLanes pending vertices, vertex l into out[l]; delta is the step of the
// normal's differences. It writes nothing else, so threads may finish different vertices
// of one run side by side; the values it takes are the caller's to count.
void FinishLanes(const FieldSampler& field, double delta, const PendingVertex* pending, int count,
                 PolygonizerVertex* out);
