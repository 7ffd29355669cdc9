#pragma once
// POV-Ray scenes of a model: what the work view sees, as the raytracer should see it.
//
// The model coordinates and the 3D libraries' world frame are left-handed with y up, as
// POV-Ray's, so coordinates go across unchanged. The camera is written as explicit
// location, direction, right and up vectors built like the graphics context builds its
// frustum (the view window on the near plane, widened along the longer side of the
// window), so the picture covers exactly what the work view shows; the model transform
// becomes a matrix on each mesh. The light is the work view's directional light, as a
// shadowless point light far away in its direction (the work view draws no shadows).
// The material's grey ambient and blue diffuse colours are two texture layers: POV-Ray
// scales ambient by the pigment, so a single blue pigment could not glow grey.
//
// An object whose vertices have colours (other than the default, the material's own
// diffuse colour) is a mesh2 instead, each vertex with a texture from a texture_list: the
// vertex colour as the diffuse layer's pigment under the same ambient layer.
//
// The scene declares "#version 3.7" and works in sRGB ("assumed_gamma srgb"): the work
// view computes its lit colours as the sRGB values it puts on the screen, and with the
// scene's colours in the same space, POV-Ray's default sRGB output (a plain
// "povray scene.pov") gives the work view's colours. Apart from that keyword the scene
// keeps to POV-Ray 3.5 syntax (no "parallel" lights, no "emission").

#include <iosfwd>
#include <string>

class LObjectList;

struct PovView {
    float cameraPosition[3] = {0.0f, 0.0f, -10.0f};
    float cameraDirection[3] = {0.0f, 0.0f, 1.0f};
    float cameraUp[3] = {0.0f, 1.0f, 0.0f};
    // As given to G3dSetCameraView.
    float viewRight = 0.08f, viewLeft = -0.08f, viewTop = 0.08f, viewBottom = -0.08f;
    float viewNear = 0.4f;
    // The window (or picture) in pixels: only its shape matters.
    int width = 640, height = 480;
    float transform[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // x, y, z, w as given to G3dSetLight: w 0 shines from the direction (x, y, z).
    float light[4] = {0.0f, 1.0f, -1.0f, 0.0f};
    float ambient[3] = {0.3f, 0.3f, 0.3f};
    float diffuse[3] = {0.0f, 0.0f, 0.4f};
};

struct PovExportResult {
    bool ok = false;
    std::string message;
    int meshes = 0;          // shown objects written
    long long triangles = 0; // smooth triangles written
};

// Each shown object with triangles becomes one mesh of its triangle set; hidden objects
// and empty triangle sets are left out. Fails for a view that shows nothing or a stream
// error.
PovExportResult WritePovScene(std::ostream& out, const LObjectList& list, const PovView& view);
