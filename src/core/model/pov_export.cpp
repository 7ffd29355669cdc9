#include "core/model/pov_export.h"

#include "core/model/object_list.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ostream>
#include <unordered_map>
#include <vector>

namespace {

struct V3 {
    double x, y, z;
};
V3 operator+(V3 a, V3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
V3 operator*(V3 a, double s) {
    return {a.x * s, a.y * s, a.z * s};
}
V3 Cross(V3 a, V3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Length(V3 a) {
    return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
}
bool Finite(V3 a) {
    return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z);
}
bool Normalize(V3& a) {
    const double l = Length(a);
    if (!(l > 0.0) || !std::isfinite(l)) {
        return false;
    }
    a = a * (1.0 / l);
    return true;
}
V3 Load(const float v[3]) {
    return {v[0], v[1], v[2]};
}

// Fixed notation, six decimals, trailing zeros dropped: every POV-Ray version reads it.
void AppendNumber(std::string& out, double value) {
    char buffer[400];
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    if (ec != std::errc()) {
        out += '0';
        return;
    }
    char* last = end;
    while (last > buffer && last[-1] == '0') {
        --last;
    }
    if (last > buffer && last[-1] == '.') {
        --last;
    }
    if (last - buffer == 2 && buffer[0] == '-' && buffer[1] == '0') {
        out += '0';
        return;
    }
    out.append(buffer, last);
}

std::string Number(double value) {
    std::string s;
    AppendNumber(s, value);
    return s;
}

void AppendVector(std::string& out, V3 v) {
    out += '<';
    AppendNumber(out, v.x);
    out += ", ";
    AppendNumber(out, v.y);
    out += ", ";
    AppendNumber(out, v.z);
    out += '>';
}

std::string Vector(V3 v) {
    std::string s;
    AppendVector(s, v);
    return s;
}

struct CameraVectors {
    V3 location, direction, right, up;
};

// The frame and frustum of the graphics context: right = up x forward, the up vector
// made perpendicular, the view window widened to the window's shape.
bool BuildCamera(const PovView& view, CameraVectors& camera) {
    V3 forward = Load(view.cameraDirection);
    if (!Normalize(forward)) {
        forward = {0, 0, 1};
    }
    V3 up = Load(view.cameraUp);
    V3 right = Cross(up, forward);
    if (!Finite(up) || Length(right) < 1e-6 * Length(up) || !Normalize(right)) {
        const double ax = std::fabs(forward.x), ay = std::fabs(forward.y),
                     az = std::fabs(forward.z);
        up = ay <= ax && ay <= az ? V3{0, 1, 0} : (ax <= az ? V3{1, 0, 0} : V3{0, 0, 1});
        right = Cross(up, forward);
        Normalize(right);
    }
    up = Cross(forward, right);
    const double viewWidth = static_cast<double>(view.viewRight) - view.viewLeft;
    const double viewHeight = static_cast<double>(view.viewTop) - view.viewBottom;
    const double n = view.viewNear;
    if (!(viewWidth > 0.0) || !(viewHeight > 0.0) || !(n > 0.0) || !std::isfinite(viewWidth) ||
        !std::isfinite(viewHeight) || !std::isfinite(n) || view.width <= 0 || view.height <= 0 ||
        !Finite(Load(view.cameraPosition))) {
        return false;
    }
    const double unitsPerPixel = std::max(viewWidth / view.width, viewHeight / view.height);
    const double centreX = 0.5 * (static_cast<double>(view.viewRight) + view.viewLeft);
    const double centreY = 0.5 * (static_cast<double>(view.viewTop) + view.viewBottom);
    camera.location = Load(view.cameraPosition);
    // POV-Ray's direction reaches the centre of the picture plane; right and up span it.
    camera.direction = forward * n + right * centreX + up * centreY;
    camera.right = right * (unitsPerPixel * view.width);
    camera.up = up * (unitsPerPixel * view.height);
    return true;
}

std::string Camera(const CameraVectors& c) {
    return "camera {\n  location " + Vector(c.location) + "\n  direction " + Vector(c.direction) +
           "\n  right " + Vector(c.right) + "\n  up " + Vector(c.up) + "\n}\n";
}

std::string Light(const PovView& view) {
    V3 at = Load(view.light);
    if (view.light[3] == 0.0f) {
        if (!Normalize(at)) {
            return {};
        }
        at = at * 100000.0;
    } else {
        at = at * (1.0 / view.light[3]);
    }
    if (!Finite(at)) {
        return {};
    }
    return "light_source {\n  " + Vector(at) + "\n  color rgb <1, 1, 1>\n  shadowless\n}\n";
}

// Colour = ambient + diffuse x (n . l). The upper layer lets (1 - a) through and adds a
// glow of a, the brightest ambient channel, tinted to the ambient colour; the lower layer
// is lit with its diffuse colour scaled by 1 / (1 - a) to make up for the part the upper
// layer holds back.
std::string Textures(const PovView& view) {
    const float* a = view.ambient;
    const double glow = std::clamp(static_cast<double>(std::max({a[0], a[1], a[2]})), 0.0, 0.999);
    const double pass = 1.0 - glow;
    const V3 diffuse = Load(view.diffuse);
    std::string text = "#declare PebbleMaterial = texture {\n  pigment { color rgb " +
                       Vector(diffuse * (1.0 / pass)) +
                       " }\n  finish { ambient 0 diffuse 1 specular 0 phong 0 }\n}\n";
    text += "#declare PebbleAmbient = texture {\n  pigment { color rgbt <";
    for (int c = 0; c < 3; ++c) {
        text += Number(glow > 0.0 ? std::clamp(a[c] / glow, 0.0, 1.0) : 0.0) + ", ";
    }
    text += Number(pass) + "> }\n  finish { ambient 1 diffuse 0 specular 0 phong 0 }\n}\n";
    return text;
}

std::string Matrix(const float m[16]) {
    // POV-Ray multiplies row vectors: its rows are our columns.
    const int order[12] = {0, 4, 8, 1, 5, 9, 2, 6, 10, 3, 7, 11};
    std::string text = "  matrix <";
    for (int n = 0; n < 12; ++n) {
        text += Number(m[order[n]]) + (n < 11 ? ", " : ">\n");
    }
    return text;
}

// A triangle POV-Ray can take: finite corners; a zero or non-finite normal is replaced by
// the face normal, and a triangle without an area is left out.
bool CleanTriangle(const LTriangle& t, V3 p[3], V3 n[3]) {
    for (int v = 0; v < 3; ++v) {
        p[v] = Load(t.positions[v]);
        n[v] = Load(t.normals[v]);
        if (!Finite(p[v])) {
            return false;
        }
    }
    V3 face = Cross(p[1] + p[0] * -1.0, p[2] + p[0] * -1.0);
    const bool hasFace = Normalize(face);
    for (int v = 0; v < 3; ++v) {
        if (!Finite(n[v]) || !Normalize(n[v])) {
            if (!hasFace) {
                return false;
            }
            n[v] = face;
        }
    }
    return hasFace;
}

// A comment line that no name can break.
std::string CommentText(const std::string& name) {
    std::string text = name;
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 0x20) {
            c = ' ';
        }
    }
    return text;
}

// Textures of the vertex colours, made as a scene needs them: each a colour's own diffuse
// layer under the ambient layer, so it lights as the work view lights a vertex of that
// colour (the colour in place of the material's diffuse reflectance).
class ColourTextures {
public:
    explicit ColourTextures(const PovView& view)
        : pass(1.0 - std::clamp(static_cast<double>(
                                    std::max({view.ambient[0], view.ambient[1], view.ambient[2]})),
                                0.0, 0.999)) {}

    // The texture's number; its declaration goes to declarations when it is new.
    int Of(std::uint32_t colour, std::string& declarations) {
        const auto found = numbers.find(colour);
        if (found != numbers.end()) {
            return found->second;
        }
        const int number = static_cast<int>(numbers.size());
        numbers.emplace(colour, number);
        const V3 diffuse = {static_cast<double>((colour >> 16) & 0xFF) / 255.0,
                            static_cast<double>((colour >> 8) & 0xFF) / 255.0,
                            static_cast<double>(colour & 0xFF) / 255.0};
        declarations += "#declare " + Name(number) + " = texture {\n  pigment { color rgb " +
                        Vector(diffuse * (1.0 / pass)) +
                        " }\n  finish { ambient 0 diffuse 1 specular 0 phong 0 }\n}\n"
                        "  texture { PebbleAmbient }\n";
        return number;
    }
    static std::string Name(int number) { return "PebbleColour" + std::to_string(number); }

private:
    double pass;
    std::unordered_map<std::uint32_t, int> numbers;
};

// A coloured object as a mesh2, three vertices a triangle, each with the texture of its
// colour: POV-Ray blends the three across the triangle as the work view's Gouraud shading
// does.
std::string ColouredMeshText(const LObject& object, const PovView& view, ColourTextures& textures,
                             long long& written) {
    const FastObjectSet& set = *object.triangles;
    std::string declarations, vertices, normals, faces, normalFaces, list;
    std::vector<int> used; // scene texture number -> index in this mesh's list, or -1
    int listed = 0;
    written = 0;
    for (int i = 0; i < set.Count(); ++i) {
        V3 p[3], n[3];
        if (!CleanTriangle(set.At(i), p, n)) {
            continue;
        }
        const LTriangleColours colours = set.ColoursAt(i);
        int index[3];
        for (int v = 0; v < 3; ++v) {
            const int number = textures.Of(colours.rgb[v], declarations);
            if (number >= static_cast<int>(used.size())) {
                used.resize(static_cast<std::size_t>(number) + 1, -1);
            }
            if (used[number] < 0) {
                used[number] = listed++;
                list += "    texture { " + ColourTextures::Name(number) + " }\n";
            }
            index[v] = used[number];
            vertices += "    ";
            AppendVector(vertices, p[v]);
            vertices += ",\n";
            normals += "    ";
            AppendVector(normals, n[v]);
            normals += ",\n";
        }
        const std::string corners = "<" + std::to_string(3 * written) + ", " +
                                    std::to_string(3 * written + 1) + ", " +
                                    std::to_string(3 * written + 2) + ">";
        faces += "    " + corners + ", " + std::to_string(index[0]) + ", " +
                 std::to_string(index[1]) + ", " + std::to_string(index[2]) + ",\n";
        normalFaces += "    " + corners + ",\n";
        ++written;
    }
    if (written == 0) {
        return {};
    }
    // POV-Ray separates the items of a list by commas, with none after the last.
    for (std::string* items : {&vertices, &normals, &faces, &normalFaces}) {
        items->erase(items->size() - 2, 1);
    }
    const std::string count = std::to_string(3 * written);
    const std::string triangles = std::to_string(written);
    return declarations + "// " + CommentText(object.name) + "\nmesh2 {\n  vertex_vectors { " +
           count + ",\n" + vertices + "  }\n  normal_vectors { " + count + ",\n" + normals +
           "  }\n  texture_list { " + std::to_string(listed) + ",\n" + list +
           "  }\n  face_indices { " + triangles + ",\n" + faces + "  }\n  normal_indices { " +
           triangles + ",\n" + normalFaces + "  }\n" + Matrix(view.transform) + "}\n";
}

// The mesh of one object, or nothing when none of its triangles can be written (POV-Ray
// refuses an empty mesh).
std::string MeshText(const LObject& object, const PovView& view, long long& written) {
    std::string text = "// " + CommentText(object.name) + "\nmesh {\n";
    written = 0;
    for (int i = 0; i < object.triangles->Count(); ++i) {
        V3 p[3], n[3];
        if (!CleanTriangle(object.triangles->At(i), p, n)) {
            continue;
        }
        text += "  smooth_triangle { ";
        for (int v = 0; v < 3; ++v) {
            AppendVector(text, p[v]);
            text += ", ";
            AppendVector(text, n[v]);
            text += v < 2 ? ", " : " }\n";
        }
        ++written;
    }
    if (written == 0) {
        return {};
    }
    return text + "  texture { PebbleMaterial }\n  texture { PebbleAmbient }\n" +
           Matrix(view.transform) + "}\n";
}

} // namespace

PovExportResult WritePovScene(std::ostream& out, const LObjectList& list, const PovView& view) {
    PovExportResult result;
    CameraVectors camera;
    if (!BuildCamera(view, camera)) {
        result.message = "the view shows nothing (empty window or view volume)";
        return result;
    }
    // The work view lights its colours as they go to the screen, sRGB-encoded; working in
    // that same space, POV-Ray's own sRGB output leaves them as they are.
    out << "// Pebble Yard model\n#version 3.7;\n"
        << "global_settings { assumed_gamma srgb }\n"
        << "background { color rgb <0, 0, 0> }\n"
        << Camera(camera) << Light(view) << Textures(view);
    ColourTextures textures(view);
    for (int n = 0; n < list.Count(); ++n) {
        const LObject& object = *list.At(n);
        if (object.IsShown() == 0) {
            continue;
        }
        long long written = 0;
        const FastObjectSet& set = *object.triangles;
        const bool coloured = set.HasVertexColours() || set.UniformColour() != kDefaultFieldColour;
        const std::string text = coloured ? ColouredMeshText(object, view, textures, written)
                                          : MeshText(object, view, written);
        if (written > 0) {
            out << text;
            result.triangles += written;
            result.meshes += 1;
        }
    }
    out.flush();
    if (!out) {
        result.message = "the scene could not be written";
        return result;
    }
    result.ok = true;
    return result;
}
