/*
 * Goes over the faces twice in the file's own coordinates: first to find each face's normal and
 * add it, weighted, to its three vertices, then to pick a normal for each corner and store the
 * triangle. The second pass needs the finished sums, so the two cannot be merged. Mirroring into
 * model coordinates comes last, for positions and normals alike.
 */
#include "core/model/mesh_build.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

using Vec = std::array<double, 3>;

constexpr double kCreaseCosine = 0.70710678; // cos 45 degrees

Vec Sub(const Vec& a, const Vec& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
Vec Cross(const Vec& a, const Vec& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double Dot(const Vec& a, const Vec& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
// False (v unchanged) for a zero or non-finite vector.
bool Normalize(Vec& v) {
    const double length = std::sqrt(Dot(v, v));
    if (!(length > 0.0) || !std::isfinite(length)) {
        return false;
    }
    for (double& c : v) {
        c /= length;
    }
    return true;
}

// The angle at corner p between the edges to q and r; weighting by it makes the average
// independent of how a polygon was split into triangles.
double CornerAngle(const Vec& p, const Vec& q, const Vec& r) {
    // A square split along its diagonal gives 45 + 45 degrees at a cut corner and 90 at an uncut
    // one, so both weigh the same.
    Vec e1 = Sub(q, p), e2 = Sub(r, p);
    if (!Normalize(e1) || !Normalize(e2)) {
        return 0.0;
    }
    // Rounding can leave the dot product just above 1, where acos gives NaN.
    return std::acos(std::clamp(Dot(e1, e2), -1.0, 1.0));
}

// To model coordinates: z negated.
void Store(const Vec& from, float to[3]) {
    to[0] = static_cast<float>(from[0]);
    to[1] = static_cast<float>(from[1]);
    // Corner order is kept, so the cross product of the stored corners points against the stored
    // normal: (0,0,0), (1,0,0), (0,1,0) have the normal (0,0,1), stored as (0,0,-1).
    to[2] = static_cast<float>(-from[2]);
}

} // namespace

// Checked before narrowing: 1e39 is a finite double but has no finite float. Within this range the
// cross products and squared lengths here cannot overflow a double either.
bool IsUsableCoordinate(double value) {
    return std::isfinite(value) && std::fabs(value) <= FLT_MAX;
}

void BuildMeshTriangles(const IndexedMesh& mesh, MeshImportResult& result) {
    std::vector<Vec> faceNormals(mesh.faces.size(), Vec{0, 0, 0});
    std::vector<bool> faceUsed(mesh.faces.size(), false);
    std::vector<Vec> vertexSums(mesh.positions.size(), Vec{0, 0, 0});
    for (std::size_t f = 0; f < mesh.faces.size(); ++f) {
        const auto& [a, b, c] = mesh.faces[f];
        const Vec& pa = mesh.positions[a];
        Vec n = Cross(Sub(mesh.positions[b], pa), Sub(mesh.positions[c], pa));
        // No area, so no direction: the face adds nothing to its vertices and the second pass
        // skips it.
        if (!Normalize(n)) {
            continue;
        }
        faceUsed[f] = true;
        faceNormals[f] = n;
        for (int v = 0; v < 3; ++v) {
            const int index = mesh.faces[f][v];
            const double angle =
                CornerAngle(mesh.positions[index], mesh.positions[mesh.faces[f][(v + 1) % 3]],
                            mesh.positions[mesh.faces[f][(v + 2) % 3]]);
            for (int axis = 0; axis < 3; ++axis) {
                vertexSums[index][axis] += angle * n[axis];
            }
        }
    }
    const bool givenNormals = mesh.normals.size() == mesh.positions.size();
    const bool coloured = !mesh.colours.empty() && mesh.colours.size() == mesh.positions.size();
    result.triangles.clear();
    result.colours.clear();
    for (std::size_t f = 0; f < mesh.faces.size(); ++f) {
        if (!faceUsed[f]) {
            continue;
        }
        LTriangle t;
        for (int v = 0; v < 3; ++v) {
            const int index = mesh.faces[f][v];
            Vec normal = faceNormals[f];
            Vec given = givenNormals ? mesh.normals[index] : Vec{0, 0, 0};
            // A copy, as Normalize changes it and other faces may still need the sum.
            Vec average = vertexSums[index];
            // A given normal wins without a crease test; a zero one falls through to the average.
            // At a cube's corner the average of three perpendicular normals has a dot product of
            // about 0.577 with each, below 0.707, so each face keeps its own.
            if (givenNormals && Normalize(given)) {
                normal = given;
            } else if (Normalize(average) && Dot(average, faceNormals[f]) >= kCreaseCosine) {
                normal = average;
            }
            Store(mesh.positions[index], t.positions[v]);
            Store(normal, t.normals[v]);
            if (coloured) {
                const Vec& c = mesh.colours[index];
                // Pushed for kept faces only, so corner v of triangle t is at 3 * t + v.
                result.colours.push_back({static_cast<float>(std::clamp(c[0], 0.0, 1.0)),
                                          static_cast<float>(std::clamp(c[1], 0.0, 1.0)),
                                          static_cast<float>(std::clamp(c[2], 0.0, 1.0))});
            }
        }
        result.triangles.push_back(t);
    }
    if (result.triangles.empty()) {
        result.colours.clear();
        result.message = "the file holds no face with an area";
        return;
    }
    result.ok = true;
}

MeshImportResult ImportFailure(std::string message) {
    MeshImportResult r;
    r.message = std::move(message);
    return r;
}

MeshImportResult ImportFailureAt(long long line, const std::string& message) {
    return ImportFailure("line " + std::to_string(line) + ": " + message);
}

MeshImportResult ImportFailureAtByte(unsigned long long offset, const std::string& message) {
    return ImportFailure("byte " + std::to_string(offset) + ": " + message);
}
