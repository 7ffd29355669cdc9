#include "core/model/polygonizer_vertices.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Two lanes of doubles, one register on every x86-64 processor, for the bisection's
// bookkeeping. Every lane rounds as the scalar expression would.
using Pair = double __attribute__((vector_size(16)));
using PairMask = std::int64_t __attribute__((vector_size(16)));

inline Pair Load(const double* p) {
    Pair q;
    std::memcpy(&q, p, sizeof q);
    return q;
}

inline void Store(double* p, Pair q) {
    std::memcpy(p, &q, sizeof q);
}

} // namespace

// The pending vertices' positions by bisection, ten steps as in Bisect, every edge one lane
// of the batch, then their normals from the field's differences. The ends of the edges are
// kept coordinate by coordinate, so that the midpoints and the choice of the half to keep
// run over whole registers of lanes rather than edge by edge.
//
// Up to kLanes vertices at a time; it writes only their own entries of the vertex store, so
// that threads may finish different vertices of one batch side by side.
// A batch's vertex ids follow one another, so vertex l of pending goes to out[l].
void FinishLanes(const FieldSampler& field, double delta, const PendingVertex* pending, int count,
                 PolygonizerVertex* out) {
    // Whole pairs: a lane past count bisects a copy of the first edge, never evaluated.
    const int lanes = (count + 1) / 2 * 2;
    alignas(16) double posX[kLanes], posY[kLanes], posZ[kLanes];
    alignas(16) double negX[kLanes], negY[kLanes], negZ[kLanes];
    alignas(16) double x[4 * kLanes], y[4 * kLanes], z[4 * kLanes], values[4 * kLanes];
    for (int l = 0; l < lanes; ++l) {
        const PendingVertex& p = pending[l < count ? l : 0];
        const bool swap = p.v < 0.0;
        posX[l] = swap ? p.p2.x : p.p1.x;
        posY[l] = swap ? p.p2.y : p.p1.y;
        posZ[l] = swap ? p.p2.z : p.p1.z;
        negX[l] = swap ? p.p1.x : p.p2.x;
        negY[l] = swap ? p.p1.y : p.p2.y;
        negZ[l] = swap ? p.p1.z : p.p2.z;
    }
    for (int l = count; l < lanes; ++l) {
        values[l] = 0.0;
    }
    for (int step = 0; step < kBisectionSteps; ++step) {
        for (int l = 0; l < lanes; l += 2) {
            Store(x + l, 0.5 * (Load(posX + l) + Load(negX + l)));
            Store(y + l, 0.5 * (Load(posY + l) + Load(negY + l)));
            Store(z + l, 0.5 * (Load(posZ + l) + Load(negZ + l)));
        }
        field.Values(x, y, z, values, count);
        // Which half holds the crossing is a coin toss for the branch predictor, so the
        // halves are chosen by blending, lane by lane.
        for (int l = 0; l < lanes; l += 2) {
            const PairMask above = Load(values + l) > 0.0;
            const Pair mx = Load(x + l), my = Load(y + l), mz = Load(z + l);
            Store(posX + l, above ? mx : Load(posX + l));
            Store(posY + l, above ? my : Load(posY + l));
            Store(posZ + l, above ? mz : Load(posZ + l));
            Store(negX + l, above ? Load(negX + l) : mx);
            Store(negY + l, above ? Load(negY + l) : my);
            Store(negZ + l, above ? Load(negZ + l) : mz);
        }
    }
    const double d = delta;
    for (int l = 0; l < count; ++l) {
        const double mx = 0.5 * (posX[l] + negX[l]);
        const double my = 0.5 * (posY[l] + negY[l]);
        const double mz = 0.5 * (posZ[l] + negZ[l]);
        x[4 * l] = mx;
        y[4 * l] = my;
        z[4 * l] = mz;
        x[4 * l + 1] = mx + d;
        y[4 * l + 1] = my;
        z[4 * l + 1] = mz;
        x[4 * l + 2] = mx;
        y[4 * l + 2] = my + d;
        z[4 * l + 2] = mz;
        x[4 * l + 3] = mx;
        y[4 * l + 3] = my;
        z[4 * l + 3] = mz + d;
    }
    field.Values(x, y, z, values, 4 * count);
    for (int l = 0; l < count; ++l) {
        PolygonizerVertex& vertex = out[l];
        vertex.position[0] = static_cast<float>(x[4 * l]);
        vertex.position[1] = static_cast<float>(y[4 * l]);
        vertex.position[2] = static_cast<float>(z[4 * l]);
        const double* f = values + 4 * l;
        const double n[3] = {f[1] - f[0], f[2] - f[0], f[3] - f[0]};
        const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        for (int a = 0; a < 3; ++a) {
            vertex.normal[a] = static_cast<float>(length != 0.0 ? n[a] / length : n[a]);
        }
    }
}
