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
//
// Matrix layout: m[row * 4 + column], acting on column vectors (p' = M p), so the
// translation sits in m[3], m[7], m[11] and a x b applies b first.
// World frame: left-handed. A camera with direction d and up u sees u x d to its
// right and u upward, so the initial camera (looking along +z, up +y) shows +x to the
// right and +y upward. Angles are in degrees.
// Every operation accepts a null context and does nothing then; no operation throws,
// aborts or writes outside its buffers, whatever numbers it is given.

#include <cstddef>
#include <cstdint>

// ---- Rendering library ----------------------------------------------------------

// Receives finished frames. The program's work view widget, an image in memory in
// tests and in pebble-tool.
class R3dPresenter {
public:
    virtual ~R3dPresenter() = default;
    // pixels: width x height, 0xAARRGGBB (alpha 0xFF), rows top to bottom,
    // strideBytes between rows. Valid only during the call.
    virtual void Present(const std::uint32_t* pixels, int width, int height, int strideBytes) = 0;
};

struct R3dContext;
using R3dRC = R3dContext*;

// State flags, switched on with R3dSetState(rc, 1, flag) and off with
// R3dSetState(rc, 2, flag). A new context has every flag off.
enum : int {
    R3dStateGouraud = 1,             // per-vertex colours blended across filled triangles
    R3dStateDepthTest = 8,           // a sample is drawn only when nearer than the stored one
    R3dStateDepthWrite = 512,        // drawn samples store their depth
    R3dStateAntiAliasLines = 1024,   // supersample the frame (as 8192)
    R3dStateAntiAliasPolygons = 8192 // supersample the frame: grid x grid samples per pixel
};

// A rendering context bound to a presenter (in place of the window's device context);
// flags are unused. Returns null only when memory runs out.
R3dRC R3dCreateRC(R3dPresenter* presenter, int flags);
void R3dDeleteRC(R3dRC rc);
// kind 1: switch flag value on; kind 2: switch it off; kind 6: value = samples per
// pixel for anti-aliasing, rounded down to a square grid of 1 x 1 to 4 x 4 (default 9,
// a 3 x 3 grid); kind 7: value = threads for large frames (0: as many as the processor
// has); kind 8: value = the width of line segments in pixels, 1 to 64 (default 1);
// other kinds are ignored. Anti-aliasing is on while 1024 or 8192 is.
void R3dSetState(R3dRC rc, int kind, int value);
// which is a bit set: 1 colour buffer to black, 4 depth buffer to the far plane.
void R3dClearBuffers(R3dRC rc, int which);
// Resolves the back buffer (averaging the samples of each pixel) into the front buffer
// and hands that to the presenter; flags are unused. An empty (0 x 0) frame is not
// presented.
void R3dSwapBuffers(R3dRC rc, int flags);

// ---- Geometry library -----------------------------------------------------------

struct G3dContext;
using G3dGC = G3dContext*;

// A graphics context drawing into rc, with the identity model transform, a camera at
// the origin looking along +z, up +y, the view volume (0.08, -0.08, 0.08, -0.08, 0.4,
// 100), material 0 (ambient 0.2 grey, diffuse 0.8 grey, culling on) and no light.
G3dGC G3dCreateGC(R3dRC rc);
// Deletes the graphics context only; its rendering context stays.
void G3dDeleteGC(G3dGC gc);

// Materials 0 to 7; other numbers are ignored.
void G3dSetCurrentMatt(G3dGC gc, int material);
// property 0 ambient reflectance, 1 diffuse reflectance: 4 values r, g, b and an
// opacity that is ignored (surfaces are opaque); 11: one value, 0 turns back-face
// culling off, anything else on. A back face is a triangle whose summed vertex normals
// point away from the camera (without normals: counter-clockwise on screen is the front).
// Lit colour = 255 x (ambient + diffuse x sum over lights of max(0, n . l)), clamped,
// under white lights and a white ambient light.
void G3dSetMatt(G3dGC gc, int material, int property, const float* values);
// Lights 0 to 7; property 4: position x, y, z, w in world coordinates; w 0 is a
// directional light shining from direction (x, y, z), otherwise a point light at
// (x, y, z) / w. Setting it switches the light on; other properties are ignored.
void G3dSetLight(G3dGC gc, int light, int property, const float* values);

// position: x, y, z, w (w is ignored). A zero direction is taken as +z; an up vector
// parallel to the direction is replaced by the nearest axis that is not.
void G3dSetCameraPosition(G3dGC gc, const float position[4], const float direction[3],
                          const float up[3]);
// A perspective frustum: the view window (left..right, bottom..top) lies on the near
// plane; depth runs from nearPlane to farPlane. The window is widened along the longer
// side of the camera port so the picture is never stretched. An empty or inverted
// window or 0 < near < far not holding (or any non-finite number) draws nothing.
void G3dSetCameraView(G3dGC gc, float right, float left, float top, float bottom, float nearPlane,
                      float farPlane);
// Sizes the rendering context's buffers (each side clamped to 0..16384) and resets the
// camera port to the whole window.
void G3dSetWindowSize(G3dGC gc, int width, int height);
// The port in window pixels with y counting upward from the bottom edge; the view
// volume maps onto it. An empty port draws nothing.
void G3dSetCameraPort(G3dGC gc, float right, float left, float top, float bottom);

void G3dGetTransform(G3dGC gc, float matrix[16]);
void G3dSetTransform(G3dGC gc, const float matrix[16]);

// destination may be source.
void G3dCopyMatrix(const float source[16], float destination[16]);
// result = a x b: a the newer rotation, b the earlier transform. result may alias a or b.
void G3dMultMatrix(const float a[16], const float b[16], float result[16]);
// Rotation by angle degrees about the axis (normalized here) by Rodrigues' formula,
// v' = v cos a + (k x v) sin a + k (k . v)(1 - cos a). A zero or non-finite axis or
// angle gives the identity.
void G3dRotateMatrix(float angle, float axisX, float axisY, float axisZ, float result[16]);
// phase 0 start, 1 drag, 2 end; y counts upward from the bottom edge.
// The point (x, y) lies on a sphere of the given radius about centre that bulges
// towards the viewer (a hyperbolic sheet outside 0.707 radius); the output is the
// rotation, in world coordinates of the initial camera, that carries the sphere point
// of the start (phase 0) to that of (x, y): a unit axis and an angle in degrees for
// G3dRotateMatrix. Phase 0 gives angle 0. The start point is kept process-wide (one
// trackball at a time, on one thread). Zero or non-finite input gives angle 0 and the
// axis (0, 0, 1).
void G3dTrackball(int phase, const float centre[2], float radius, float x, float y, float axis[3],
                  float* angle);

// The line through window point (x, y) (continuous coordinates: (W/2, H/2) is the
// centre of a W x H window) in model coordinates: the eye point, then a unit
// direction. A singular model transform is treated as the identity; an invalid view
// gives the camera direction.
void G3dPointWindowToObject(G3dGC gc, float x, float y, float line[6]);
// Nonzero when the line meets the sphere (centre x, y, z, radius); point receives the
// nearer intersection.
int G3dLineSphereIntersect(const float line[6], const float sphere[4], float point[3]);

// kind 5 line segment (per-vertex colour), 6 triangle outline, 7 filled triangle with
// per-vertex normals. Strides are in bytes. Colours are 4 floats (r, g, b, a) in 0..255.
// vertexCount / 2 segments (kind 5) or vertexCount / 3 triangles (kinds 6, 7) are
// drawn. A stride of 0 means tightly packed (12 bytes, colours 16); a negative stride
// draws nothing. Kinds 6 and 7 are lit from their normals and the current material
// unless colours are given, which are then used unlit; without normals they are lit
// from the face normal. Back faces are culled for kinds 6 and 7 alike. Kind 5 without
// colours is white. texCoords are unused.
// Kinds 8 (filled) and 9 (outline) are kinds 7 and 6 lit with each vertex's colour in place
// of the material's diffuse reflectance (colour / 255 per channel); the material's ambient
// stays, so a vertex coloured 255 x the material's diffuse is lit exactly as kind 7 lights it.
// Lines are drawn over the depth test like triangles. Primitives with a non-finite
// coordinate after transformation are dropped.
void G3dPrimitiveF(G3dGC gc, int kind, int vertexCount, const float* vertices, int vertexStride,
                   const float* normals, int normalStride, const float* texCoords, int texStride,
                   const float* colours, int colourStride);

// Draws count filled triangles (kind 7), triangle n with its three positions and three
// normals packed (nine floats each) at positions and normals plus n x stride bytes (stride may
// be negative, to draw a list from its end): exactly as count G3dPrimitiveF calls would draw
// them, in that order, but with the checks made once and, on several threads, the triangles
// handed to the workers in one pass. A recorder, when set, sees the calls one by one.
void G3dTrianglesF(G3dGC gc, int count, const float* positions, const float* normals,
                   std::ptrdiff_t stride);

// Test hook: while set, every G3dPrimitiveF call on gc is reported to the recorder
// before it is drawn.
class G3dPrimitiveRecorder {
public:
    virtual ~G3dPrimitiveRecorder() = default;
    virtual void OnPrimitive(int kind, int vertexCount, const float* vertices, int vertexStride,
                             const float* normals, int normalStride, const float* colours,
                             int colourStride) = 0;
};
// recorder null stops the reports; the context does not own the recorder.
void G3dSetPrimitiveRecorder(G3dGC gc, G3dPrimitiveRecorder* recorder);
