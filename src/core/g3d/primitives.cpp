// G3dPrimitiveF: reads the caller's strided arrays, lights, transforms, culls, clips and
// hands the result to the rasterizer.

#include "clipping.h"
#include "cpu_clones.h"
#include "graphics_context.h"
#include "rasterizer.h"
#include "triangle_run.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

using g3d::ClipVertex;
using g3d::Vec3;

constexpr int kPackedVertexStride = 12;
constexpr int kPackedColourStride = 16;

// One float at a byte address; memcpy because a stride need not keep floats aligned.
inline float ReadFloat(const unsigned char* at) {
    float v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

// Reads n floats at byte offset index * stride.
inline void ReadFloats(const float* base, int stride, int index, int n, float* out) {
    const unsigned char* at =
        reinterpret_cast<const unsigned char*>(base) + static_cast<std::ptrdiff_t>(index) * stride;
    for (int k = 0; k < n; ++k) {
        out[k] = ReadFloat(at + k * sizeof(float));
    }
}

inline Vec3 ReadVec3(const float* base, int stride, int index) {
    const unsigned char* at =
        reinterpret_cast<const unsigned char*>(base) + static_cast<std::ptrdiff_t>(index) * stride;
    return {ReadFloat(at), ReadFloat(at + 4), ReadFloat(at + 8)};
}

struct Stream {
    const float* data;
    int stride;
};

// A vertex's position and normal bits as three 64-bit words in memory order: the vertex
// cache's key, and the numbers themselves.
struct VertexKey {
    std::uint64_t words[3];
};

// The key of the vertex whose position and normal (three floats each) start at the
// given bytes.
inline VertexKey KeyAt(const unsigned char* position, const unsigned char* normal) {
    VertexKey k;
    std::uint32_t z, nx;
    std::memcpy(&k.words[0], position, 8);
    std::memcpy(&z, position + 8, 4);
    std::memcpy(&nx, normal, 4);
    k.words[1] = z | static_cast<std::uint64_t>(nx) << 32;
    std::memcpy(&k.words[2], normal + 4, 8);
    return k;
}

inline VertexKey KeyOf(const Vec3& p, const Vec3& n) {
    return KeyAt(reinterpret_cast<const unsigned char*>(&p),
                 reinterpret_cast<const unsigned char*>(&n));
}

inline float Low(std::uint64_t w) {
    return std::bit_cast<float>(static_cast<std::uint32_t>(w));
}
inline float High(std::uint64_t w) {
    return std::bit_cast<float>(static_cast<std::uint32_t>(w >> 32));
}

// Maps normalized device coordinates onto back-buffer samples (y downward).
struct Viewport {
    float scaleX, offsetX, scaleY, offsetY;
};

Viewport MakeViewport(const G3dContext& gc, int grid) {
    float g = static_cast<float>(grid);
    float halfX = 0.5f * (gc.portRight - gc.portLeft);
    float halfY = 0.5f * (gc.portTop - gc.portBottom);
    float height = static_cast<float>(gc.windowHeight);
    return {halfX * g, (gc.portLeft + halfX) * g, -halfY * g,
            (height - (gc.portBottom + halfY)) * g};
}

// One comparison instead of four branches: 0 x inf and NaN give NaN.
inline bool IsFinite(const ClipVertex& v) {
    return v.x * 0.0f + v.y * 0.0f + v.z * 0.0f + v.w * 0.0f == 0.0f;
}

inline ClipVertex ToClip(const g3d::Mat4& m, Vec3 p, const float colour[3]) {
    const float* a = m.m;
    return {a[0] * p.x + a[1] * p.y + a[2] * p.z + a[3],
            a[4] * p.x + a[5] * p.y + a[6] * p.z + a[7],
            a[8] * p.x + a[9] * p.y + a[10] * p.z + a[11],
            a[12] * p.x + a[13] * p.y + a[14] * p.z + a[15],
            colour[0],
            colour[1],
            colour[2]};
}

inline r3d::ScreenVertex ToScreen(const ClipVertex& v, const Viewport& port) {
    float inverseW = 1.0f / v.w;
    return {v.x * inverseW * port.scaleX + port.offsetX,
            v.y * inverseW * port.scaleY + port.offsetY,
            v.z * inverseW,
            v.r,
            v.g,
            v.b};
}

float Saturate255(float v) {
    return v > 0.0f ? (v < 255.0f ? v : 255.0f) : 0.0f;
}

class PrimitiveDrawer {
public:
    // Draws into rc, with the graphics context's own vertex cache and winding vote.
    PrimitiveDrawer(G3dContext& gc, R3dContext& rc)
        : PrimitiveDrawer(gc, rc, gc.vertexCache, nullptr,
                          g3d::WindingVote::Known(gc.frontWindingVote)) {}
    // Turns the filled triangles into result instead of drawing them, with a cache of its
    // own and the vote before them unknown; touches nothing of gc's, so that several run
    // at once.
    PrimitiveDrawer(G3dContext& gc, R3dContext& rc, G3dVertexCache& cache, g3d::ChunkResult* result,
                    g3d::WindingVote vote)
        : gc(gc), rc(rc), material(gc.materials[gc.currentMaterial]),
          flat((rc.flags & R3dStateGouraud) == 0), cache(cache), result(result), vote(vote) {
        cache.Follow(gc.cacheEpoch);
    }

    void Segment(Vec3 a, Vec3 b, const float* colourA, const float* colourB) {
        ClipVertex ca = ToClip(gc.modelToClip, a, colourA);
        ClipVertex cb = ToClip(gc.modelToClip, b, colourB);
        if (!IsFinite(ca) || !IsFinite(cb)) {
            return;
        }
        if ((g3d::Outcode(ca) | g3d::Outcode(cb)) != 0 && !g3d::ClipSegment(ca, cb)) {
            return;
        }
        r3d::DrawSegment(rc, ToScreen(ca, Port()), ToScreen(cb, Port()));
    }

    // A filled triangle lit from its vertex normals: three packed positions and three
    // packed normals (nine floats each) at the given bytes.
    void LitTriangle(const unsigned char* positions, const unsigned char* normals) {
        if (!FilledInside(positions, normals)) {
            Vec3 p[3], n[3];
            std::memcpy(p, positions, sizeof p);
            std::memcpy(n, normals, sizeof n);
            AnyTriangle(p, n, nullptr, false);
        }
    }

    // normals may be null (lit from the face normal); colours, when given, replace the
    // lighting, or with litColours replace the material's diffuse reflectance.
    void Triangle(const Vec3 p[3], const Vec3* normals, const float (*colours)[3], bool outline,
                  bool litColours = false) {
        static_assert(sizeof(Vec3) == kPackedVertexStride);
        if (normals != nullptr && colours == nullptr && !outline &&
            FilledInside(reinterpret_cast<const unsigned char*>(p),
                         reinterpret_cast<const unsigned char*>(normals))) {
            return;
        }
        AnyTriangle(p, normals, colours, outline, litColours);
    }

    // The winding vote after the triangles drawn.
    g3d::WindingVote Vote() const { return vote; }

private:
    // Triangle past the fast path: clipped, outlined, coloured or lit from its face.
    void AnyTriangle(const Vec3 p[3], const Vec3* normals, const float (*colours)[3], bool outline,
                     bool litColours = false) {
        ClipVertex polygon[g3d::kMaxClippedVertices];
        Vec3 worldNormals[3];
        float lit[3][3];
        bool lighted = false;
        if (normals != nullptr && colours == nullptr) {
            for (int i = 0; i < 3; ++i) {
                const VertexKey key = KeyOf(p[i], normals[i]);
                unsigned slot = Slot(key);
                const G3dCachedVertex& v = CachedVertex(key, slot);
                const float* clip = cache.clip[slot];
                polygon[i] = {clip[0], clip[1], clip[2], clip[3], 0.0f, 0.0f, 0.0f};
                worldNormals[i] = v.worldNormal;
                lit[i][0] = v.screen.r;
                lit[i][1] = v.screen.g;
                lit[i][2] = v.screen.b;
            }
            lighted = true;
        } else {
            static constexpr float kNoColour[3] = {0.0f, 0.0f, 0.0f};
            for (int i = 0; i < 3; ++i) {
                polygon[i] = ToClip(gc.modelToClip, p[i], kNoColour);
            }
        }
        // Positions first, so that triangles wholly outside one plane cost nothing more.
        for (int i = 0; i < 3; ++i) {
            if (!IsFinite(polygon[i])) {
                return;
            }
        }
        unsigned codes[3] = {g3d::Outcode(polygon[0]), g3d::Outcode(polygon[1]),
                             g3d::Outcode(polygon[2])};
        if ((codes[0] & codes[1] & codes[2]) != 0) {
            return;
        }
        Vec3 modelFace{};
        if (normals == nullptr) {
            modelFace = g3d::Cross(p[1] - p[0], p[2] - p[0]) * -1.0f;
        }
        if (!lighted) {
            if (normals != nullptr) {
                for (int i = 0; i < 3; ++i) {
                    worldNormals[i] = g3d::TransformVector(gc.normalToWorld, normals[i]);
                }
            } else {
                Vec3 face = g3d::TransformVector(gc.normalToWorld, modelFace);
                worldNormals[0] = worldNormals[1] = worldNormals[2] = face;
            }
        }
        Vec3 modelSum = normals != nullptr ? normals[0] + normals[1] + normals[2] : modelFace;
        const bool normalsAway = BackFace(p, modelSum, worldNormals);
        if (normalsAway && (outline || normals == nullptr)) {
            return;
        }
        if (!lighted) {
            for (int i = 0; i < 3; ++i) {
                if (colours != nullptr && !litColours) {
                    for (int c = 0; c < 3; ++c) {
                        lit[i][c] = Saturate255(colours[i][c]);
                    }
                } else {
                    Vec3 point = gc.anyPointLight ? g3d::TransformPoint(gc.transform, p[i]) : p[i];
                    if (colours != nullptr) {
                        const float diffuse[3] = {Saturate255(colours[i][0]) / 255.0f,
                                                  Saturate255(colours[i][1]) / 255.0f,
                                                  Saturate255(colours[i][2]) / 255.0f};
                        Light(point, worldNormals[i], lit[i], diffuse);
                    } else {
                        Light(point, worldNormals[i], lit[i], material.diffuse);
                    }
                }
            }
        }
        if (flat && !outline) {
            for (int c = 0; c < 3; ++c) {
                float mean = (lit[0][c] + lit[1][c] + lit[2][c]) * (1.0f / 3.0f);
                lit[0][c] = lit[1][c] = lit[2][c] = mean;
            }
        }
        for (int i = 0; i < 3; ++i) {
            polygon[i].r = lit[i][0];
            polygon[i].g = lit[i][1];
            polygon[i].b = lit[i][2];
        }
        if (outline) {
            for (int i = 0; i < 3; ++i) {
                ClipVertex a = polygon[i], b = polygon[(i + 1) % 3];
                if ((g3d::Outcode(a) | g3d::Outcode(b)) != 0 && !g3d::ClipSegment(a, b)) {
                    continue;
                }
                r3d::DrawSegment(rc, ToScreen(a, Port()), ToScreen(b, Port()));
            }
            return;
        }
        int count = 3;
        if ((codes[0] | codes[1] | codes[2]) != 0) {
            count = g3d::ClipPolygon(polygon, 3);
        }
        r3d::ScreenVertex screen[g3d::kMaxClippedVertices];
        for (int i = 0; i < count; ++i) {
            screen[i] = ToScreen(polygon[i], Port());
        }
        for (int i = 1; i + 1 < count; ++i) {
            if (normals != nullptr) {
                r3d::FixedVertex snapped[3];
                if (r3d::SnapTriangle(screen[0], screen[i], screen[i + 1], snapped) &&
                    KeepsFace(normalsAway, r3d::SnappedArea(snapped[0], snapped[1], snapped[2]))) {
                    Emit(snapped[0], snapped[1], snapped[2], flat);
                }
            } else {
                r3d::FixedVertex snapped[3];
                if (r3d::SnapTriangle(screen[0], screen[i], screen[i + 1], snapped)) {
                    Emit(snapped[0], snapped[1], snapped[2], flat);
                }
            }
        }
    }

    // Worked out on first use: a triangle drawn from cached screen positions needs none.
    const Viewport& Port() const {
        if (!portReady) {
            port = MakeViewport(gc, rc.grid);
            portReady = true;
        }
        return port;
    }

    // A back face: its summed vertex normals point away from the camera. The normal
    // matrix is a positive multiple of the inverse transpose, so with an invertible
    // transform the test can run in model coordinates, sparing the transform of each
    // triangle's centre; modelSum is the sum of the untransformed normals.
    bool BackFace(const Vec3 p[3], Vec3 modelSum, const Vec3 worldNormals[3]) const {
        if (gc.cullInModel) {
            return BackFaceInModel(p, modelSum);
        }
        if (!material.cullBackFaces) {
            return false;
        }
        Vec3 sum = worldNormals[0] + worldNormals[1] + worldNormals[2];
        Vec3 centre = g3d::TransformPoint(gc.transform, (p[0] + p[1] + p[2]) * (1.0f / 3.0f));
        // Written so that NaN culls.
        return !(g3d::Dot(sum, gc.cameraPosition - centre) > 0.0f);
    }

    bool BackFaceInModel(const Vec3 p[3], Vec3 modelSum) const {
        if (!material.cullBackFaces) {
            return false;
        }
        Vec3 centre = (p[0] + p[1] + p[2]) * (1.0f / 3.0f);
        return !(g3d::Dot(modelSum, gc.cameraInModel - centre) > 0.0f);
    }

    // Culling by vertex normals alone leaves holes: at a fold of a closed surface, a sliver
    // whose normals turn away may still be, on the sample grid, the only face turned towards
    // the camera over a few samples. So a face whose normals turn away is dropped only when
    // its snapped corners (area: SnappedArea) wind as a back face too. Which way front
    // faces wind is learnt from the faces whose area is clear of rounding, since a mesh
    // may wind them either way; nearly all of a mesh's faces agree, so the count holds.
    // Drawing on several threads, a chunk does not know the vote it starts with; a face
    // whose fate hangs on it is kept with a condition on it (see triangle_run.h).
    bool KeepsFace(bool normalsAway, std::int64_t area) {
        if (!material.cullBackFaces) {
            return true;
        }
        constexpr std::int64_t kClearArea = 2 * 2 * r3d::kSub * r3d::kSub; // two samples
        if (area >= kClearArea || area <= -kClearArea) {
            vote.Add((area > 0) != normalsAway ? 1 : -1);
            if (result == nullptr) {
                gc.frontWindingVote = vote.low;
            }
        }
        if (!normalsAway) {
            return true;
        }
        if (area == 0) {
            return false;
        }
        if (vote.low > 0 || vote.high <= 0) {
            return vote.low > 0 ? area > 0 : area < 0;
        }
        condition = {0, -vote.shift, area > 0};
        hasCondition = true;
        return true;
    }

    // The triangle to the rasterizer, or to the chunk's result.
    void Emit(const r3d::FixedVertex& v0, const r3d::FixedVertex& v1, const r3d::FixedVertex& v2,
              bool flatColour) {
        if (result != nullptr) {
            result->Add(v0, v1, v2, flatColour, hasCondition ? &condition : nullptr);
        } else {
            r3d::FillSnappedTriangle(rc, v0, v1, v2, flatColour);
        }
        hasCondition = false;
    }

    // How the summed normals of three packed vertices read in place face the camera, by
    // the test of BackFaceInModel: towards it, away from it by more than about 97 degrees
    // (a cosine below -1/8), or in between, near the outline, where a face of a closed
    // surface may still be turned towards the camera on the sample grid (see KeepsFace).
    // Faces further away lie behind the surface's near side, which covers their samples;
    // the faces that left holes lay within three degrees of 90.
    enum class Facing { Towards, Grazing, Away };
    Facing PackedFacing(const unsigned char* positions, const unsigned char* normals) const {
#if defined(__SSE2__)
        if (!material.cullBackFaces) {
            return Facing::Towards;
        }
        // x, y, z of a vertex in the low lanes, by the same operations lane by lane. The
        // third vertex is read from four bytes before it, so that no read runs past the
        // triangle.
        auto vertex = [](const unsigned char* triangle, int k) {
            if (k < 2) {
                return _mm_loadu_ps(reinterpret_cast<const float*>(triangle + 12 * k));
            }
            __m128 v = _mm_loadu_ps(reinterpret_cast<const float*>(triangle + 20));
            return _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 3, 2, 1));
        };
        // The sum of the low three lanes.
        auto sum3 = [](__m128 v) {
            return _mm_cvtss_f32(
                _mm_add_ss(_mm_add_ss(v, _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 1, 1, 1))),
                           _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 2, 2, 2))));
        };
        const __m128 centre =
            _mm_mul_ps(_mm_add_ps(_mm_add_ps(vertex(positions, 0), vertex(positions, 1)),
                                  vertex(positions, 2)),
                       _mm_set1_ps(1.0f / 3.0f));
        const __m128 sum =
            _mm_add_ps(_mm_add_ps(vertex(normals, 0), vertex(normals, 1)), vertex(normals, 2));
        const Vec3& camera = gc.cameraInModel;
        const __m128 toCamera = _mm_sub_ps(_mm_setr_ps(camera.x, camera.y, camera.z, 0.0f), centre);
        const float facing = sum3(_mm_mul_ps(sum, toCamera));
        if (facing > 0.0f) {
            return Facing::Towards;
        }
        // cos < -1/8, and NaN, which culls.
        const float limit = sum3(_mm_mul_ps(sum, sum)) * sum3(_mm_mul_ps(toCamera, toCamera));
        return !(64.0f * facing * facing <= limit) ? Facing::Away : Facing::Grazing;
#else
        Vec3 p[3], n[3];
        std::memcpy(p, positions, sizeof p);
        std::memcpy(n, normals, sizeof n);
        if (!material.cullBackFaces) {
            return Facing::Towards;
        }
        const Vec3 sum = n[0] + n[1] + n[2];
        const Vec3 toCamera = gc.cameraInModel - (p[0] + p[1] + p[2]) * (1.0f / 3.0f);
        const float facing = g3d::Dot(sum, toCamera);
        if (facing > 0.0f) {
            return Facing::Towards;
        }
        const float limit = g3d::Dot(sum, sum) * g3d::Dot(toCamera, toCamera);
        return !(64.0f * facing * facing <= limit) ? Facing::Away : Facing::Grazing;
#endif
    }

    // The common case of a lit, filled triangle: dropped at once when it faces away,
    // drawn straight from the cached screen positions when it lies wholly inside the view
    // volume. False when the triangle needs the general path (a vertex outside a plane or
    // not finite, or a model transform with no inverse); nothing is drawn then.
    // positions and normals: three packed vertices each, read in place (not copied first,
    // so that the wide reads of the keys come straight from the caller's arrays).
    R3D_AVX2_CLONE bool FilledInside(const unsigned char* positions, const unsigned char* normals) {
        if (!gc.cullInModel) {
            return false;
        }
        // Faces turned clearly away need none of their vertices.
        const Facing facing = PackedFacing(positions, normals);
        if (facing == Facing::Away) {
            return true;
        }
        // The three cache lines are requested together before the first is needed.
        VertexKey keys[3];
        unsigned slots[3];
        for (int i = 0; i < 3; ++i) {
            keys[i] = KeyAt(positions + i * kPackedVertexStride, normals + i * kPackedVertexStride);
            slots[i] = Slot(keys[i]);
            __builtin_prefetch(&cache.entries[slots[i]]);
        }
        // The entries are used in place, so no lookup may reuse another's slot.
        if (slots[0] == slots[1] || slots[1] == slots[2] || slots[0] == slots[2]) {
            return false;
        }
        const G3dCachedVertex& a = CachedVertex(keys[0], slots[0]);
        const G3dCachedVertex& b = CachedVertex(keys[1], slots[1]);
        const G3dCachedVertex& c = CachedVertex(keys[2], slots[2]);
        if ((a.outcode | b.outcode | c.outcode) != 0) {
            return false;
        }
        if (!KeepsFace(facing == Facing::Grazing, r3d::SnappedArea(a.screen, b.screen, c.screen))) {
            return true;
        }
        if (flat) {
            r3d::FixedVertex screen[3] = {a.screen, b.screen, c.screen};
            float r = (screen[0].r + screen[1].r + screen[2].r) * (1.0f / 3.0f);
            float g = (screen[0].g + screen[1].g + screen[2].g) * (1.0f / 3.0f);
            float bl = (screen[0].b + screen[1].b + screen[2].b) * (1.0f / 3.0f);
            for (r3d::FixedVertex& v : screen) {
                v.r = r;
                v.g = g;
                v.b = bl;
            }
            Emit(screen[0], screen[1], screen[2], true);
            return true;
        }
        Emit(a.screen, b.screen, c.screen, false);
        return true;
    }

    // The vertex transformed and lit, from the cache when this generation did it before.
    // The top bits of the multiplied words are the best mixed.
    static unsigned Slot(const VertexKey& k) {
        std::uint64_t h = k.words[0] * 0x9E3779B97F4A7C15u ^ k.words[1] * 0xC2B2AE3D27D4EB4Fu ^
                          k.words[2] * 0x165667B19E3779F9u;
        return static_cast<unsigned>(h >> (64 - kG3dVertexCacheBits));
    }

    const G3dCachedVertex& CachedVertex(const VertexKey& k, unsigned slot) {
        G3dCachedVertex& v = cache.entries[slot];
        if (((v.key[0] ^ k.words[0]) | (v.key[1] ^ k.words[1]) | (v.key[2] ^ k.words[2]) |
             (v.generation ^ cache.generation)) == 0) {
            return v;
        }
        v.key[0] = k.words[0];
        v.key[1] = k.words[1];
        v.key[2] = k.words[2];
        v.generation = cache.generation;
        Fill(v, cache.clip[slot], Vec3{Low(k.words[0]), High(k.words[0]), Low(k.words[1])},
             Vec3{High(k.words[1]), Low(k.words[2]), High(k.words[2])});
        return v;
    }

    // The colour of a cached vertex at model position p, from its world normal.
    void LightCachedVertex(G3dCachedVertex& v, const Vec3& p) const {
        Vec3 point = gc.anyPointLight ? g3d::TransformPoint(gc.transform, p) : p;
        float lit[3];
        Light(point, v.worldNormal, lit, material.diffuse);
        v.screen.r = lit[0];
        v.screen.g = lit[1];
        v.screen.b = lit[2];
    }

    // Transforms, projects and lights one vertex into its cache entry.
#if defined(__SSE2__)
    // Four lanes at a time, by the same operations in the same order as ToClip, Outcode,
    // ToScreen, Snap and TransformVector, so that the numbers are theirs to the bit.
    R3D_AVX2_CLONE_OUT_OF_LINE void Fill(G3dCachedVertex& v, float clip[4], const Vec3& p,
                                         const Vec3& n) const {
        const float(*m)[4] = gc.modelToClipColumns;
        const __m128 c =
            _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_load_ps(m[0]), _mm_set1_ps(p.x)),
                                             _mm_mul_ps(_mm_load_ps(m[1]), _mm_set1_ps(p.y))),
                                  _mm_mul_ps(_mm_load_ps(m[2]), _mm_set1_ps(p.z))),
                       _mm_load_ps(m[3]));
        _mm_storeu_ps(clip, c);
        v.outcode = FourLaneOutcode(c);
        if (v.outcode == 0) {
            const Viewport& port = Port();
            const __m128 inverseW = _mm_div_ps(_mm_set1_ps(1.0f), _mm_shuffle_ps(c, c, 0xFF));
            // z passes through: times 1, plus -0 (which keeps every value, -0 too).
            const __m128 s =
                _mm_add_ps(_mm_mul_ps(_mm_mul_ps(c, inverseW),
                                      _mm_setr_ps(port.scaleX, port.scaleY, 1.0f, 1.0f)),
                           _mm_setr_ps(port.offsetX, port.offsetY, -0.0f, -0.0f));
            // A vertex at w = 0 projects to no number at all.
            const __m128 zeroes = _mm_mul_ps(s, _mm_setzero_ps());
            if ((_mm_movemask_ps(_mm_cmpunord_ps(zeroes, zeroes)) & 7) != 0) {
                v.outcode = 64u;
            } else {
                const __m128i fixed = r3d::SnapLanes(s);
                v.screen.x = _mm_cvtsi128_si32(fixed);
                v.screen.y = _mm_cvtsi128_si32(_mm_shuffle_epi32(fixed, _MM_SHUFFLE(1, 1, 1, 1)));
                v.screen.z = _mm_cvtss_f32(_mm_shuffle_ps(s, s, _MM_SHUFFLE(2, 2, 2, 2)));
            }
        }
        const float(*nm)[4] = gc.normalToWorldColumns;
        alignas(16) float normal[4];
        _mm_store_ps(normal,
                     _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_load_ps(nm[0]), _mm_set1_ps(n.x)),
                                           _mm_mul_ps(_mm_load_ps(nm[1]), _mm_set1_ps(n.y))),
                                _mm_mul_ps(_mm_load_ps(nm[2]), _mm_set1_ps(n.z))));
        v.worldNormal = {normal[0], normal[1], normal[2]};
        LightCachedVertex(v, p);
    }

    // Outcode (or 64 for a number that is not finite) of a clip position x, y, z, w.
    static std::uint8_t FourLaneOutcode(__m128 c) {
        const __m128 zeroes = _mm_mul_ps(c, _mm_setzero_ps());
        if (_mm_movemask_ps(_mm_cmpunord_ps(zeroes, zeroes)) != 0) {
            return 64u;
        }
        const __m128 w = _mm_shuffle_ps(c, c, 0xFF);
        const __m128 zero = _mm_setzero_ps();
        // Inside masks: w + x, w + y; w - x, w - y, w - z; z.
        const int plus = _mm_movemask_ps(_mm_cmpge_ps(_mm_add_ps(w, c), zero));
        const int minus = _mm_movemask_ps(_mm_cmpge_ps(_mm_sub_ps(w, c), zero));
        const int depth = _mm_movemask_ps(_mm_cmpge_ps(c, zero));
        const int inside = (plus & 1) | (minus & 1) << 1 | (plus & 2) << 1 | (minus & 2) << 2 |
                           (depth & 4) << 2 | (minus & 4) << 3;
        return static_cast<std::uint8_t>(~inside & 63);
    }
#else
    __attribute__((noinline)) void Fill(G3dCachedVertex& v, float clip[4], const Vec3& p,
                                        const Vec3& n) const {
        static constexpr float kNoColour[3] = {0.0f, 0.0f, 0.0f};
        ClipVertex c = ToClip(gc.modelToClip, p, kNoColour);
        clip[0] = c.x;
        clip[1] = c.y;
        clip[2] = c.z;
        clip[3] = c.w;
        v.outcode = static_cast<std::uint8_t>(IsFinite(c) ? g3d::Outcode(c) : 64u);
        if (v.outcode == 0) {
            r3d::ScreenVertex s = ToScreen(c, Port());
            // A vertex at w = 0 projects to no number at all.
            if (s.x * 0.0f + s.y * 0.0f + s.z * 0.0f == 0.0f) {
                v.screen = r3d::Snap(s);
            } else {
                v.outcode = 64u;
            }
        }
        v.worldNormal = g3d::TransformVector(gc.normalToWorld, n);
        LightCachedVertex(v, p);
    }
#endif

    void Light(Vec3 point, Vec3 normal, float out[3], const float* diffuseReflectance) const {
        float diffuse = 0.0f;
        if (g3d::Normalize(normal)) {
            for (int i = 0; i < gc.activeLightCount; ++i) {
                const G3dLightSource& light = gc.activeLights[i];
                Vec3 toLight = light.vector;
                if (!light.directional) {
                    toLight = light.vector - point;
                    if (!g3d::Normalize(toLight)) {
                        continue;
                    }
                }
                float d = g3d::Dot(normal, toLight);
                if (d > 0.0f) {
                    diffuse += d;
                }
            }
        }
        for (int c = 0; c < 3; ++c) {
            out[c] = Saturate255(255.0f * (material.ambient[c] + diffuseReflectance[c] * diffuse));
        }
    }

    G3dContext& gc;
    R3dContext& rc;
    const G3dMaterial& material;
    mutable Viewport port{};
    mutable bool portReady = false;
    bool flat;
    G3dVertexCache& cache;
    g3d::ChunkResult* result;
    g3d::WindingVote vote;
    g3d::KeepCondition condition{};
    bool hasCondition = false;
};

constexpr float kWhite[3] = {255.0f, 255.0f, 255.0f};

void DrawOne(PrimitiveDrawer& drawer, const g3d::RecordedTriangle& t,
             const g3d::RecordedColours& colours) {
    using g3d::RecordedTriangle;
    if ((t.form & RecordedTriangle::kNormals) != 0 && (t.form & RecordedTriangle::kColours) == 0) {
        drawer.LitTriangle(reinterpret_cast<const unsigned char*>(t.positions),
                           reinterpret_cast<const unsigned char*>(t.normals));
        return;
    }
    drawer.Triangle(t.positions, (t.form & RecordedTriangle::kNormals) != 0 ? t.normals : nullptr,
                    (t.form & RecordedTriangle::kColours) != 0 ? colours.rgb : nullptr, false,
                    (t.form & RecordedTriangle::kLitColours) != 0);
}

// Records the call's filled triangles for the run; false when the run cannot take them
// (nothing is recorded then).
bool Record(G3dContext& gc, int kind, int vertexCount, const Stream& position, const Stream* normal,
            const Stream* colour) {
    if (gc.run == nullptr) {
        gc.run.reset(new (std::nothrow) g3d::TriangleRun(gc));
    }
    if (gc.run == nullptr || !gc.run->Ready()) {
        return false;
    }
    std::uint8_t form = kind == 8 ? g3d::RecordedTriangle::kLitColours : 0;
    form |= normal != nullptr ? g3d::RecordedTriangle::kNormals : 0;
    form |= colour != nullptr ? g3d::RecordedTriangle::kColours : 0;
    for (int i = 0; i + 2 < vertexCount; i += 3) {
        g3d::RecordedTriangle t{};
        t.form = form;
        for (int k = 0; k < 3; ++k) {
            t.positions[k] = ReadVec3(position.data, position.stride, i + k);
            if (normal != nullptr) {
                t.normals[k] = ReadVec3(normal->data, normal->stride, i + k);
            }
        }
        g3d::RecordedColours* c;
        gc.run->Add(t, c);
        if (colour != nullptr) {
            for (int k = 0; k < 3; ++k) {
                ReadFloats(colour->data, colour->stride, i + k, 3, c->rgb[k]);
            }
        }
    }
    return true;
}

// The derived state up to date and the buffers there; false when nothing can be drawn.
bool ReadyToDraw(G3dContext& gc) {
    if (gc.dirty) {
        g3d::UpdateDerived(gc);
    }
    if (!gc.viewValid || !r3d::EnsureBuffers(*gc.rc)) {
        return false;
    }
    if (gc.cacheGrid != gc.rc->grid) {
        // Cached screen positions were projected onto another sample grid.
        gc.cacheGrid = gc.rc->grid;
        RetireCachedVertices(gc);
    }
    return true;
}

// Records count packed triangles of kind 7 (see G3dTrianglesF) for the run in one pass;
// false when the run cannot take them (nothing is recorded then).
bool RecordPacked(G3dContext& gc, int count, const unsigned char* positions,
                  const unsigned char* normals, std::ptrdiff_t stride) {
    if (gc.run == nullptr) {
        gc.run.reset(new (std::nothrow) g3d::TriangleRun(gc));
    }
    if (gc.run == nullptr || !gc.run->Ready()) {
        return false;
    }
    for (int n = 0; n < count; ++n) {
        g3d::RecordedTriangle t{};
        const std::ptrdiff_t offset = n * stride;
        std::memcpy(t.positions, positions + offset, sizeof t.positions);
        std::memcpy(t.normals, normals + offset, sizeof t.normals);
        t.form = g3d::RecordedTriangle::kNormals;
        g3d::RecordedColours* unused;
        gc.run->Add(t, unused);
    }
    return true;
}

} // namespace

namespace g3d {

void DrawRecorded(G3dContext& gc, const RecordedTriangle* triangles, const RecordedColours* colours,
                  std::size_t count) {
    PrimitiveDrawer drawer(gc, *gc.rc);
    for (std::size_t i = 0; i < count; ++i) {
        DrawOne(drawer, triangles[i], colours[i]);
    }
}

void TransformRecorded(G3dContext& gc, G3dVertexCache& cache, const RecordedTriangle* triangles,
                       const RecordedColours* colours, std::size_t count, ChunkResult& result) {
    PrimitiveDrawer drawer(gc, *gc.rc, cache, &result, WindingVote::Unknown());
    for (std::size_t i = 0; i < count; ++i) {
        DrawOne(drawer, triangles[i], colours[i]);
    }
    result.vote = drawer.Vote();
}

} // namespace g3d

void G3dPrimitiveF(G3dGC gc, int kind, int vertexCount, const float* vertices, int vertexStride,
                   const float* normals, int normalStride, const float* /*texCoords*/,
                   int /*texStride*/, const float* colours, int colourStride) {
    if (gc == nullptr) {
        return;
    }
    if (gc->recorder != nullptr) {
        gc->recorder->OnPrimitive(kind, vertexCount, vertices, vertexStride, normals, normalStride,
                                  colours, colourStride);
    }
    if (kind != 7 && kind != 8) {
        // Lines and outlines come after the filled triangles before them.
        g3d::DrawHeldBack(*gc);
    }
    if (gc->rc == nullptr || vertices == nullptr || vertexCount <= 0 || vertexStride < 0 ||
        normalStride < 0 || colourStride < 0 || kind < 5 || kind > 9) {
        return;
    }
    if (!ReadyToDraw(*gc)) {
        return;
    }
    Stream position{vertices, vertexStride == 0 ? kPackedVertexStride : vertexStride};
    Stream normal{normals, normalStride == 0 ? kPackedVertexStride : normalStride};
    Stream colour{colours, colourStride == 0 ? kPackedColourStride : colourStride};
    // Filled triangles of a frame drawn on several threads are transformed there too.
    if ((kind == 7 || kind == 8) && gc->rc->recordTriangles &&
        Record(*gc, kind, vertexCount, position, normals != nullptr ? &normal : nullptr,
               colours != nullptr ? &colour : nullptr)) {
        return;
    }
    PrimitiveDrawer drawer(*gc, *gc->rc);
    if (kind == 5) {
        for (int i = 0; i + 1 < vertexCount; i += 2) {
            float ca[3], cb[3];
            if (colours != nullptr) {
                ReadFloats(colour.data, colour.stride, i, 3, ca);
                ReadFloats(colour.data, colour.stride, i + 1, 3, cb);
                for (int c = 0; c < 3; ++c) {
                    ca[c] = Saturate255(ca[c]);
                    cb[c] = Saturate255(cb[c]);
                }
            } else {
                std::memcpy(ca, kWhite, sizeof ca);
                std::memcpy(cb, kWhite, sizeof cb);
            }
            drawer.Segment(ReadVec3(position.data, position.stride, i),
                           ReadVec3(position.data, position.stride, i + 1), ca, cb);
        }
        return;
    }
    if (normals != nullptr && colours == nullptr && kind == 7) {
        // The model's solid surfaces: positions and normals only.
        if (position.stride == kPackedVertexStride && normal.stride == kPackedVertexStride) {
            // Packed arrays: each triangle is read where it lies.
            const auto* positionBytes = reinterpret_cast<const unsigned char*>(position.data);
            const auto* normalBytes = reinterpret_cast<const unsigned char*>(normal.data);
            for (int i = 0; i + 2 < vertexCount; i += 3) {
                const std::ptrdiff_t offset = static_cast<std::ptrdiff_t>(i) * kPackedVertexStride;
                drawer.LitTriangle(positionBytes + offset, normalBytes + offset);
            }
            return;
        }
        for (int i = 0; i + 2 < vertexCount; i += 3) {
            Vec3 p[3] = {ReadVec3(position.data, position.stride, i),
                         ReadVec3(position.data, position.stride, i + 1),
                         ReadVec3(position.data, position.stride, i + 2)};
            Vec3 n[3] = {ReadVec3(normal.data, normal.stride, i),
                         ReadVec3(normal.data, normal.stride, i + 1),
                         ReadVec3(normal.data, normal.stride, i + 2)};
            drawer.Triangle(p, n, nullptr, false);
        }
        return;
    }
    for (int i = 0; i + 2 < vertexCount; i += 3) {
        Vec3 p[3], n[3];
        float c[3][3];
        for (int k = 0; k < 3; ++k) {
            p[k] = ReadVec3(position.data, position.stride, i + k);
            if (normals != nullptr) {
                n[k] = ReadVec3(normal.data, normal.stride, i + k);
            }
            if (colours != nullptr) {
                ReadFloats(colour.data, colour.stride, i + k, 3, c[k]);
            }
        }
        drawer.Triangle(p, normals != nullptr ? n : nullptr, colours != nullptr ? c : nullptr,
                        kind == 6 || kind == 9, kind >= 8);
    }
}

void G3dTrianglesF(G3dGC gc, int count, const float* positions, const float* normals,
                   std::ptrdiff_t stride) {
    if (gc == nullptr || positions == nullptr || normals == nullptr || count <= 0) {
        return;
    }
    const auto* positionBytes = reinterpret_cast<const unsigned char*>(positions);
    const auto* normalBytes = reinterpret_cast<const unsigned char*>(normals);
    if (gc->recorder != nullptr || gc->rc == nullptr) {
        for (int n = 0; n < count; ++n) {
            const std::ptrdiff_t offset = n * stride;
            G3dPrimitiveF(gc, 7, 3, reinterpret_cast<const float*>(positionBytes + offset),
                          kPackedVertexStride, reinterpret_cast<const float*>(normalBytes + offset),
                          kPackedVertexStride, nullptr, 0, nullptr, 0);
        }
        return;
    }
    if (!ReadyToDraw(*gc)) {
        return;
    }
    if (gc->rc->recordTriangles && RecordPacked(*gc, count, positionBytes, normalBytes, stride)) {
        return;
    }
    PrimitiveDrawer drawer(*gc, *gc->rc);
    for (int n = 0; n < count; ++n) {
        const std::ptrdiff_t offset = n * stride;
        drawer.LitTriangle(positionBytes + offset, normalBytes + offset);
    }
}
