/*
 * Renders frames into memory so that tests can read single pixels. A Scene creates a rendering
 * context over its ImagePresenter and a graphics context on top of that, then applies the
 * settings, material, light and camera. A test calls Begin to clear the buffers, draws through gc,
 * and calls End, whose swap hands the frame to Present; only then do the presenter's pixels
 * change. SphereMesh and DrawMesh supply lit geometry for this cycle.
 */
#pragma once
// An image in memory as the presenter, and a rendering and graphics context set up the
// way the work view sets them up, for tests that check frames by their pixels.

#include "core/g3d/g3d.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace g3dtest {

class ImagePresenter : public R3dPresenter {
public:
    // Copies row by row because a source row may be longer than the picture: the stride is in
    // bytes, and dividing by 4 turns it into pixels. The copy stays as it was until the next call,
    // so a frame that was never presented leaves the old picture here, and presentCount is what
    // tells the two apart.
    void Present(const std::uint32_t* data, int w, int h, int strideBytes) override {
        width = w;
        height = h;
        ++presentCount;
        pixels.resize(static_cast<std::size_t>(w) * h);
        for (int y = 0; y < h; ++y) {
            const std::uint32_t* row = data + static_cast<std::size_t>(y) * (strideBytes / 4);
            for (int x = 0; x < w; ++x) {
                pixels[static_cast<std::size_t>(y) * w + x] = row[x];
            }
        }
    }
    // Does no range check: x and y must lie inside the last presented frame, and there must have
    // been one.
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    static int Red(std::uint32_t c) { return (c >> 16) & 0xFF; }
    static int Green(std::uint32_t c) { return (c >> 8) & 0xFF; }
    static int Blue(std::uint32_t c) { return c & 0xFF; }
    // The top byte is masked off because a black background pixel is 0xFF000000, not zero.
    int LitCount() const {
        int n = 0;
        for (std::uint32_t c : pixels) {
            n += (c & 0xFFFFFF) != 0;
        }
        return n;
    }

    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0, presentCount = 0;
};

// Tests fill this by position, as in {true, true, false, true}, so the order of the fields
// matters.
struct Settings {
    bool gouraud = true, depth = true, antiAlias = false, cull = true;
};

// Contexts configured like the work view: material, light, camera at (0, 0, -10) looking
// along +z, the view volume 0.08 / 0.4 / 100, port = window.
class Scene {
public:
    Scene(int w, int h, Settings s = {}) : width(w), height(h) {
        rc = R3dCreateRC(&presenter, 0);
        if (s.gouraud) {
            R3dSetState(rc, 1, 1);
        }
        if (s.depth) {
            R3dSetState(rc, 1, 8);
        }
        if (s.antiAlias) {
            R3dSetState(rc, 1, 8192);
            R3dSetState(rc, 1, 1024);
            R3dSetState(rc, 6, 9);
        }
        R3dSetState(rc, 1, 512);
        gc = G3dCreateGC(rc);
        G3dSetCurrentMatt(gc, 0);
        const float ambient[4] = {0.3f, 0.3f, 0.3f, 1.0f};
        const float diffuse[4] = {0.0f, 0.0f, 0.4f, 1.03f};
        G3dSetMatt(gc, 0, 0, ambient);
        G3dSetMatt(gc, 0, 1, diffuse);
        // Culling is switched off through the material, not through a rendering state as the other
        // settings are; left alone, it is on.
        if (!s.cull) {
            const float off[1] = {0.0f};
            G3dSetMatt(gc, 0, 11, off);
        }
        // Points up and toward the camera's side, so surfaces facing the viewer are lit and the
        // upper ones are brighter.
        const float light[4] = {0.0f, 1.0f, -1.0f, 0.0f};
        G3dSetLight(gc, 0, 4, light);
        SetCamera(-10.0f);
        G3dSetWindowSize(gc, w, h);
        G3dSetCameraPort(gc, static_cast<float>(w), 0.0f, static_cast<float>(h), 0.0f);
    }
    ~Scene() {
        // The graphics context goes first because it was created on the rendering context. The
        // presenter is a member and outlives both. Copying is deleted below since two scenes would
        // delete the same contexts.
        G3dDeleteGC(gc);
        R3dDeleteRC(rc);
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    void SetCamera(float distance) {
        const float position[4] = {0.0f, 0.0f, distance, 1.0f};
        const float direction[3] = {0.0f, 0.0f, 1.0f};
        const float up[3] = {0.0f, 1.0f, 0.0f};
        G3dSetCameraPosition(gc, position, direction, up);
        // A half-width of 0.08 at the near distance 0.4 is a slope of 0.2, so at distance 10 the
        // view spans -2 to 2.
        G3dSetCameraView(gc, 0.08f, -0.08f, 0.08f, -0.08f, 0.4f, 100.0f);
    }
    void Begin() {
        R3dClearBuffers(rc, 1);
        R3dClearBuffers(rc, 4);
    }
    void End() { R3dSwapBuffers(rc, 0); }

    ImagePresenter presenter;
    R3dRC rc = nullptr;
    G3dGC gc = nullptr;
    int width, height;
};

// Triangles of a sphere with outward unit normals: 18 floats each (3 positions, then
// 3 normals).
inline std::vector<float> SphereMesh(float cx, float cy, float cz, float radius, int stacks,
                                     int slices) {
    const double pi = 3.14159265358979323846;
    auto point = [&](int i, int j, float* p, float* n) {
        // Row 0 is the pole at +y and row stacks the one at -y. All points of a pole row coincide,
        // so one of the two triangles in each cell there has practically no area.
        double theta = pi * i / stacks, phi = 2.0 * pi * j / slices;
        double nx = std::sin(theta) * std::cos(phi), ny = std::cos(theta),
               nz = std::sin(theta) * std::sin(phi);
        n[0] = static_cast<float>(nx);
        n[1] = static_cast<float>(ny);
        n[2] = static_cast<float>(nz);
        p[0] = cx + radius * n[0];
        p[1] = cy + radius * n[1];
        p[2] = cz + radius * n[2];
    };
    std::vector<float> out;
    auto add = [&](int i0, int j0, int i1, int j1, int i2, int j2) {
        float t[18];
        point(i0, j0, t + 0, t + 9);
        point(i1, j1, t + 3, t + 12);
        point(i2, j2, t + 6, t + 15);
        out.insert(out.end(), t, t + 18);
    };
    for (int i = 0; i < stacks; ++i) {
        for (int j = 0; j < slices; ++j) {
            add(i, j, i + 1, j, i + 1, j + 1);
            add(i, j, i + 1, j + 1, i, j + 1);
        }
    }
    return out;
}

// Draws triangles laid out as SphereMesh gives them, as kind 7 or kind 6.
inline void DrawMesh(G3dGC gc, const std::vector<float>& mesh, int kind = 7) {
    // The bound skips an incomplete record at the end. No colours are passed, so the material and
    // light decide the shade.
    for (std::size_t t = 0; t + 18 <= mesh.size(); t += 18) {
        G3dPrimitiveF(gc, kind, 3, &mesh[t], 12, &mesh[t + 9], 12, nullptr, 0, nullptr, 0);
    }
}

} // namespace g3dtest
