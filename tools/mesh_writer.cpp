#include "mesh_writer.h"

#include "core/model/float_text.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace tool {

namespace {

using Vec = std::array<float, 3>;

// Gives each distinct vector one 0-based index, in order of first appearance.
class Welder {
public:
    int IndexOf(const float v[3]) {
        const Vec key = {v[0], v[1], v[2]};
        auto [it, inserted] = indices.emplace(key, static_cast<int>(order.size()));
        if (inserted) {
            order.push_back(key);
        }
        return it->second;
    }
    const std::vector<Vec>& Vectors() const { return order; }

private:
    std::map<Vec, int> indices;
    std::vector<Vec> order;
};

bool WriteTri(std::FILE* out, const FastObjectSet& set) {
    for (int n = 0; n < set.Count(); ++n) {
        const float* values = &set.At(n).positions[0][0];
        std::string line;
        for (int k = 0; k < 18; ++k) {
            line += (k == 0 ? "" : " ") + FormatGeneral(values[k], 9);
        }
        if (std::fputs(line.c_str(), out) == EOF) {
            return false;
        }
        if (std::fputc('\n', out) == EOF) {
            return false;
        }
    }
    return true;
}

bool WriteVectors(std::FILE* out, const char* prefix, const std::vector<Vec>& vectors) {
    for (const Vec& v : vectors) {
        const std::string line = prefix + FormatGeneral(v[0], 9) + " " + FormatGeneral(v[1], 9) +
                                 " " + FormatGeneral(v[2], 9) + "\n";
        if (std::fputs(line.c_str(), out) == EOF) {
            return false;
        }
    }
    return true;
}

bool WriteOff(std::FILE* out, const FastObjectSet& set) {
    Welder positions;
    std::vector<std::array<int, 3>> faces;
    for (int n = 0; n < set.Count(); ++n) {
        const LTriangle& t = set.At(n);
        faces.push_back({positions.IndexOf(t.positions[0]), positions.IndexOf(t.positions[1]),
                         positions.IndexOf(t.positions[2])});
    }
    if (std::fprintf(out, "OFF\n%zu %zu 0\n", positions.Vectors().size(), faces.size()) < 0 ||
        !WriteVectors(out, "", positions.Vectors())) {
        return false;
    }
    for (const auto& f : faces) {
        if (std::fprintf(out, "3 %d %d %d\n", f[0], f[1], f[2]) < 0) {
            return false;
        }
    }
    return true;
}

bool WriteObj(std::FILE* out, const FastObjectSet& set) {
    Welder positions, normals;
    std::vector<std::array<int, 6>> faces;
    for (int n = 0; n < set.Count(); ++n) {
        const LTriangle& t = set.At(n);
        std::array<int, 6> face;
        for (int v = 0; v < 3; ++v) {
            face[2 * v] = positions.IndexOf(t.positions[v]);
            face[2 * v + 1] = normals.IndexOf(t.normals[v]);
        }
        faces.push_back(face);
    }
    if (std::fprintf(out, "# pebble-tool polygonize: %d triangles\n", set.Count()) < 0 ||
        !WriteVectors(out, "v ", positions.Vectors()) ||
        !WriteVectors(out, "vn ", normals.Vectors())) {
        return false;
    }
    // obj indices count from 1.
    for (const auto& f : faces) {
        if (std::fprintf(out, "f %d//%d %d//%d %d//%d\n", f[0] + 1, f[1] + 1, f[2] + 1, f[3] + 1,
                         f[4] + 1, f[5] + 1) < 0) {
            return false;
        }
    }
    return true;
}

void PutU32(std::vector<unsigned char>& bytes, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<unsigned char>(value >> shift));
    }
}

void PutFloat(std::vector<unsigned char>& bytes, float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    PutU32(bytes, bits);
}

// Binary STL: an 80-byte header, a little-endian triangle count, then per facet its unit
// normal (from the winding), three vertices and a zero attribute word.
bool WriteStl(std::FILE* out, const FastObjectSet& set) {
    std::vector<unsigned char> bytes(80, 0);
    const char title[] = "pebble-tool polygonize";
    std::memcpy(bytes.data(), title, sizeof title - 1);
    PutU32(bytes, static_cast<std::uint32_t>(set.Count()));
    for (int n = 0; n < set.Count(); ++n) {
        const LTriangle& t = set.At(n);
        float e1[3], e2[3];
        for (int a = 0; a < 3; ++a) {
            e1[a] = t.positions[1][a] - t.positions[0][a];
            e2[a] = t.positions[2][a] - t.positions[0][a];
        }
        float normal[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                           e1[0] * e2[1] - e1[1] * e2[0]};
        const float length =
            std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
        for (float& c : normal) {
            c = length > 0.0f ? c / length : 0.0f;
            PutFloat(bytes, c);
        }
        for (int v = 0; v < 3; ++v) {
            for (int a = 0; a < 3; ++a) {
                PutFloat(bytes, t.positions[v][a]);
            }
        }
        bytes.push_back(0);
        bytes.push_back(0);
    }
    return std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
}

} // namespace

bool ParseMeshFormat(const std::string& name, MeshFormat& format) {
    std::string lower;
    for (char c : name) {
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    static const std::pair<const char*, MeshFormat> kNames[] = {{"tri", MeshFormat::Tri},
                                                                {"off", MeshFormat::Off},
                                                                {"obj", MeshFormat::Obj},
                                                                {"stl", MeshFormat::Stl}};
    for (const auto& [text, value] : kNames) {
        if (lower == text) {
            format = value;
            return true;
        }
    }
    return false;
}

bool WriteMesh(std::FILE* out, const FastObjectSet& set, MeshFormat format) {
    switch (format) {
    case MeshFormat::Tri:
        return WriteTri(out, set);
    case MeshFormat::Off:
        return WriteOff(out, set);
    case MeshFormat::Obj:
        return WriteObj(out, set);
    case MeshFormat::Stl:
        return WriteStl(out, set);
    }
    return false;
}

} // namespace tool
