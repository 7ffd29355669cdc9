#pragma once
// The two 3D libraries the program draws and picks through: the rendering library
// (R3d..., a software rasterizer with colour, front and depth buffers) and the geometry
// library on top of it (G3d..., camera, light, material, model transform, primitives,
// picking, matrices, trackball). Plain C++, no Qt.
//
// Conventions: reals are 32-bit floats; a matrix is 16 floats; a point or vector is
// 3 floats; a pick line is 6 floats, a point (from which pick distances are measured)
// followed by a direction. Window coordinates are pixels of the view's client area,
// x to the right and y downward unless an operation says otherwise.

#include <cstdint>

// ---- Rendering library ----------------------------------------------------------

// Receives finished frames. The program's work view widget, an image in memory in
// tests and in pebble-tool.
class R3dPresenter {
public:
    virtual ~R3dPresenter() = default;
    // pixels: width x height, 0xAARRGGBB (alpha 0xFF), rows top to bottom,
    // strideBytes between rows. Valid only during the call.
    virtual void Present(const std::uint32_t* pixels, int width, int height,
                         int strideBytes) = 0;
};

struct R3dContext;
using R3dRC = R3dContext*;

// A rendering context bound to a presenter (in place of the window's device context).
R3dRC R3dCreateRC(R3dPresenter* presenter, int flags);
void R3dDeleteRC(R3dRC rc);
void R3dSetState(R3dRC rc, int kind, int value);
// which: 1 colour buffer to black, 4 depth buffer.
void R3dClearBuffers(R3dRC rc, int which);
// Hands the finished back buffer to the presenter.
void R3dSwapBuffers(R3dRC rc, int flags);

// ---- Geometry library -----------------------------------------------------------

struct G3dContext;
using G3dGC = G3dContext*;

G3dGC G3dCreateGC(R3dRC rc);
void G3dDeleteGC(G3dGC gc);

void G3dSetCurrentMatt(G3dGC gc, int material);
void G3dSetMatt(G3dGC gc, int material, int property, const float* values);
void G3dSetLight(G3dGC gc, int light, int property, const float* values);

void G3dSetCameraPosition(G3dGC gc, const float position[4], const float direction[3],
                          const float up[3]);
void G3dSetCameraView(G3dGC gc, float right, float left, float top, float bottom,
                      float nearPlane, float farPlane);
void G3dSetWindowSize(G3dGC gc, int width, int height);
void G3dSetCameraPort(G3dGC gc, float right, float left, float top, float bottom);

void G3dGetTransform(G3dGC gc, float matrix[16]);
void G3dSetTransform(G3dGC gc, const float matrix[16]);

void G3dCopyMatrix(const float source[16], float destination[16]);
// result = a x b: a the newer rotation, b the earlier transform.
void G3dMultMatrix(const float a[16], const float b[16], float result[16]);
void G3dRotateMatrix(float angle, float axisX, float axisY, float axisZ, float result[16]);
// phase 0 start, 1 drag, 2 end; y counts upward from the bottom edge.
void G3dTrackball(int phase, const float centre[2], float radius, float x, float y,
                  float axis[3], float* angle);

// The line through window pixel (x, y) in model coordinates.
void G3dPointWindowToObject(G3dGC gc, float x, float y, float line[6]);
// Nonzero when the line meets the sphere (centre x, y, z, radius); point receives the
// nearer intersection.
int G3dLineSphereIntersect(const float line[6], const float sphere[4], float point[3]);

// kind 5 line segment (per-vertex colour), 6 triangle outline, 7 filled triangle with
// per-vertex normals. Strides are in bytes. Colours are 4 floats (r, g, b, a) in 0..255.
void G3dPrimitiveF(G3dGC gc, int kind, int vertexCount, const float* vertices,
                   int vertexStride, const float* normals, int normalStride,
                   const float* texCoords, int texStride, const float* colours,
                   int colourStride);

// Test hook: while set, every G3dPrimitiveF call on gc is reported to the recorder
// before it is drawn.
class G3dPrimitiveRecorder {
public:
    virtual ~G3dPrimitiveRecorder() = default;
    virtual void OnPrimitive(int kind, int vertexCount, const float* vertices,
                             int vertexStride, const float* normals, int normalStride,
                             const float* colours, int colourStride) = 0;
};
void G3dSetPrimitiveRecorder(G3dGC gc, G3dPrimitiveRecorder* recorder);
