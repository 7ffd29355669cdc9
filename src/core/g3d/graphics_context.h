#pragma once
// The graphics context: material, lights, camera, view volume, port and model
// transform, with the matrices derived from them.

#include "g3d.h"
#include "matrix.h"
#include "rasterizer.h"
#include "render_context.h"

#include <cstdint>
#include <memory>

constexpr int kG3dMaterialCount = 8;
constexpr int kG3dLightCount = 8;

struct G3dMaterial {
    // r, g, b and a fourth lane kept at 0, so that all four load as one vector.
    alignas(16) float ambient[4] = {0.2f, 0.2f, 0.2f, 0.0f};
    alignas(16) float diffuse[4] = {0.8f, 0.8f, 0.8f, 0.0f};
    bool cullBackFaces = true;
};

struct G3dLight {
    bool on = false;
    float position[4] = {0.0f, 0.0f, -1.0f, 0.0f};
};

// A light as the primitives use it.
struct G3dLightSource {
    bool directional = true;
    g3d::Vec3 vector{0.0f, 0.0f, 0.0f}; // unit direction towards the light, or its position
};

// One vertex (position and normal bits) as transformed, projected and lit under the
// settings of one generation, so that the corners a mesh shares between triangles are
// done once. What a hit reads fills one 64-byte cache line.
struct alignas(64) G3dCachedVertex {
    std::uint64_t key[3];         // the position's and then the normal's bits
    std::uint16_t generation = 0; // generation 0 never matches
    // Outcode of the clip position (bit 64: a non-finite coordinate, in clip space or
    // after the projection); when 0, screen holds the finite projected position snapped
    // to the rasterizer's grid, so that unclipped triangles skip the division.
    std::uint8_t outcode;
    r3d::FixedVertex screen; // position (when outcode is 0) and lit colour
    g3d::Vec3 worldNormal;
};
static_assert(sizeof(G3dCachedVertex) == 64);

constexpr int kG3dVertexCacheBits = 11;
constexpr int kG3dVertexCacheSize = 1 << kG3dVertexCacheBits;

// The vertices one thread transformed lately. An entry answers only for the epoch of the
// graphics context's derived state it was filled under (see RetireCachedVertices).
struct G3dVertexCache {
    // Forgets every entry unless they were filled under epoch.
    void Follow(std::uint64_t wanted) {
        if (epoch == wanted) {
            return;
        }
        epoch = wanted;
        if (++generation == 0) {
            generation = 1;
            for (G3dCachedVertex& v : entries) {
                v.generation = 0;
            }
        }
    }

    std::uint64_t epoch = 0;
    std::uint16_t generation = 1; // generation 0 never matches
    G3dCachedVertex entries[kG3dVertexCacheSize];
    float clip[kG3dVertexCacheSize][4]; // clip positions of the cached vertices
};

namespace g3d {
class TriangleRun;
}

struct G3dContext {
    R3dContext* rc = nullptr;
    int currentMaterial = 0;
    G3dMaterial materials[kG3dMaterialCount];
    G3dLight lights[kG3dLightCount];

    g3d::Vec3 cameraPosition{0.0f, 0.0f, 0.0f};
    g3d::Vec3 cameraDirection{0.0f, 0.0f, 1.0f};
    g3d::Vec3 cameraUp{0.0f, 1.0f, 0.0f};
    float viewRight = 0.08f, viewLeft = -0.08f, viewTop = 0.08f, viewBottom = -0.08f;
    float viewNear = 0.4f, viewFar = 100.0f;
    int windowWidth = 0, windowHeight = 0;
    // Which way the triangles drawn lately wind on the screen when their vertex normals
    // face the camera: above zero clockwise (the polygonizer's meshes, mirrored in z),
    // below or at zero anticlockwise. Counted from the triangles themselves, since a mesh
    // may wind its faces either way; see r3d::FrontWinding.
    int frontWindingVote = 0;
    float portRight = 0.0f, portLeft = 0.0f, portTop = 0.0f, portBottom = 0.0f;
    g3d::Mat4 transform = g3d::Identity();
    G3dPrimitiveRecorder* recorder = nullptr;

    // Derived by g3d::UpdateDerived when dirty is set.
    bool dirty = true;
    bool viewValid = false;
    g3d::Vec3 right{1.0f, 0.0f, 0.0f}, up{0.0f, 1.0f, 0.0f}, forward{0.0f, 0.0f, 1.0f};
    // The view window at the near plane after widening to the port's shape.
    float windowLeft = 0.0f, windowRight = 0.0f, windowBottom = 0.0f, windowTop = 0.0f;
    g3d::Mat4 worldToClip = g3d::Identity();
    g3d::Mat4 modelToClip = g3d::Identity();
    g3d::Mat4 normalToWorld = g3d::Identity();
    // The same two matrices by columns, for transforming a vertex four lanes at a time.
    alignas(16) float modelToClipColumns[4][4] = {};
    alignas(16) float normalToWorldColumns[3][4] = {};
    // The camera position in model coordinates, through the inverse of the transform's
    // affine part, for finding back faces; cullInModel is false when there is none.
    bool cullInModel = false;
    g3d::Vec3 cameraInModel{0.0f, 0.0f, 0.0f};
    G3dLightSource activeLights[kG3dLightCount];
    int activeLightCount = 0;
    bool anyPointLight = false;
    // Bumped (by RetireCachedVertices) whenever the derived state changes.
    std::uint64_t cacheEpoch = 1;
    // The sample grid the cached screen positions were projected for.
    int cacheGrid = 0;
    G3dVertexCache vertexCache; // the calling thread's
    // Filled triangles recorded to be transformed on several threads at once; see
    // triangle_run.h. Null until a frame is drawn on several threads.
    std::unique_ptr<g3d::TriangleRun> run;

    G3dContext();
    ~G3dContext();
    G3dContext(const G3dContext&) = delete;
    G3dContext& operator=(const G3dContext&) = delete;
};

// Starts a new epoch, so that no cached vertex matches any more.
inline void RetireCachedVertices(G3dContext& gc) {
    ++gc.cacheEpoch;
}

namespace g3d {

// Recomputes the camera frame and matrices from the context's settings.
void UpdateDerived(G3dContext& gc);

} // namespace g3d
