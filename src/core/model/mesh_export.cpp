#include "core/model/mesh_export.h"

#include "core/g3d/band_workers.h"
#include "core/model/glb_export.h"
#include "core/model/mesh_report.h"
#include "core/model/mesh_weld.h"
#include "core/model/three_mf_export.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>

namespace {

using Vec = std::array<float, 3>;

using FilePart = MeshFilePart;

Vec ToFile(const float v[3]) {
    return {v[0], v[1], -v[2]};
}

Vec FaceNormal(const Vec& a, const Vec& b, const Vec& c) {
    const double e1[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double e2[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const double n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                         e1[0] * e2[1] - e1[1] * e2[0]};
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (!(length > 0.0)) {
        return {0, 0, 0};
    }
    return {static_cast<float>(n[0] / length), static_cast<float>(n[1] / length),
            static_cast<float>(n[2] / length)};
}

// Six times the volume the faces enclose, positive when they are wound outward.
double SignedVolume(const FilePart& part) {
    double sum = 0.0;
    for (const auto& f : part.faces) {
        const Vec& a = part.positions[f[0]];
        const Vec& b = part.positions[f[1]];
        const Vec& c = part.positions[f[2]];
        sum += static_cast<double>(a[0]) *
                   (static_cast<double>(b[1]) * c[2] - static_cast<double>(b[2]) * c[1]) +
               static_cast<double>(a[1]) *
                   (static_cast<double>(b[2]) * c[0] - static_cast<double>(b[0]) * c[2]) +
               static_cast<double>(a[2]) *
                   (static_cast<double>(b[0]) * c[1] - static_cast<double>(b[1]) * c[0]);
    }
    return sum;
}

} // namespace

// Negating z turns the handedness, so the order kept from the model reads the other way
// round in the file; a part is turned over when it then encloses a negative volume.
MeshFilePart MakeMeshFilePart(const MeshExportPart& in) {
    FilePart part;
    part.name = in.name;
    if (in.shared != nullptr && in.shared->Faces().size() == in.count) {
        // The run's vertex ids, numbered in order of first use as a weld numbers positions.
        constexpr std::uint32_t kNone = 0xFFFFFFFFu;
        std::vector<std::uint32_t> numberOfId(in.shared->IdCount(), kNone);
        const auto& ids = in.shared->Faces();
        part.faces.resize(in.count);
        part.positions.reserve(numberOfId.size());
        part.normals.reserve(numberOfId.size());
        for (std::size_t n = 0; n < in.count; ++n) {
            for (int v = 0; v < 3; ++v) {
                std::uint32_t& number = numberOfId[ids[n][v]];
                if (number == kNone) {
                    number = static_cast<std::uint32_t>(part.positions.size());
                    part.positions.push_back(ToFile(in.triangles[n].positions[v]));
                    part.normals.push_back(ToFile(in.triangles[n].normals[v]));
                    if (in.colours != nullptr) {
                        part.colours.push_back(in.colours[3 * n + static_cast<std::size_t>(v)]);
                    }
                }
                part.faces[n][v] = number;
            }
        }
    } else {
        PositionWeld weld;
        weld.Reserve(in.count);
        part.faces.reserve(in.count);
        for (std::size_t n = 0; n < in.count; ++n) {
            std::array<std::uint32_t, 3> face;
            for (int v = 0; v < 3; ++v) {
                const Vec p = ToFile(in.triangles[n].positions[v]);
                face[v] = weld.IndexOf(p.data());
                if (face[v] == part.normals.size()) {
                    part.normals.push_back(ToFile(in.triangles[n].normals[v]));
                    if (in.colours != nullptr) {
                        part.colours.push_back(in.colours[3 * n + static_cast<std::size_t>(v)]);
                    }
                }
            }
            part.faces.push_back(face);
        }
        part.positions = weld.Positions();
    }
    if (SignedVolume(part) < 0.0) {
        for (auto& f : part.faces) {
            std::swap(f[1], f[2]);
        }
    }
    // Vertex normals point the way the faces now do (a field's gradient points out of its
    // surface, but a mirrored lattice gives normals that point in).
    double agreement = 0.0;
    for (const auto& f : part.faces) {
        const Vec n = FaceNormal(part.positions[f[0]], part.positions[f[1]], part.positions[f[2]]);
        for (int a = 0; a < 3; ++a) {
            agreement += static_cast<double>(n[a]) * part.normals[f[0]][a];
        }
    }
    if (agreement < 0.0) {
        for (Vec& normal : part.normals) {
            for (float& c : normal) {
                c = -c;
            }
        }
    }
    return part;
}

namespace {

// Text gathered in a block and written out whenever it fills (or, without a file, kept in
// a block that grows); numbers go straight into the block through to_chars, floats as the
// shortest text that reads back as the same float, whatever the locale.
class Text {
public:
    explicit Text(std::FILE* out)
        : out(out), block(kBlock + kSlack), at(block.data()), limit(block.data() + kBlock) {}
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;
    Text& operator<<(const char* s) { return Append(s, std::strlen(s)); }
    Text& operator<<(const std::string& s) { return Append(s.data(), s.size()); }
    Text& operator<<(char c) {
        *at++ = c;
        return Spill();
    }
    Text& operator<<(float value) { return Put(value); }
    Text& operator<<(std::size_t value) { return Put(value); }
    Text& operator<<(std::uint32_t value) { return Put(value); }
    // "%.9g" of the value, as printf writes it.
    Text& General9(float value) {
        const auto [end, error] = std::to_chars(at, at + kSlack, static_cast<double>(value),
                                                std::chars_format::general, 9);
        good = good && error == std::errc();
        at = error == std::errc() ? end : at;
        return Spill();
    }
    bool Flush() {
        if (out != nullptr) {
            const auto count = static_cast<std::size_t>(at - block.data());
            good = good && std::fwrite(block.data(), 1, count, out) == count;
            at = block.data();
        }
        return good;
    }
    // Lines 0 to count - 1 as line(n, text) puts them. A long run of lines is put by several
    // threads at once, a few thousand lines each into a block of its own, and the blocks
    // then go out in order, so the text is the same whatever the number of threads.
    template <typename Line> void Lines(std::size_t count, const Line& line) {
        const std::size_t threads =
            count < 4 * kLinesAThread
                ? 1
                : static_cast<std::size_t>(std::clamp(r3d::ProcessorsAllowed(), 1, kMostThreads));
        if (threads == 1) {
            for (std::size_t n = 0; n < count; ++n) {
                line(n, *this);
            }
            return;
        }
        std::vector<std::unique_ptr<Text>> blocks;
        for (std::size_t t = 0; t < threads; ++t) {
            blocks.push_back(std::make_unique<Text>(nullptr));
        }
        for (std::size_t from = 0; from < count; from += threads * kLinesAThread) {
            const auto put = [&](std::size_t t) {
                Text& into = *blocks[t];
                into.at = into.block.data();
                const std::size_t first = std::min(count, from + t * kLinesAThread);
                const std::size_t last = std::min(count, first + kLinesAThread);
                for (std::size_t n = first; n < last; ++n) {
                    line(n, into);
                }
            };
            std::vector<std::thread> workers;
            std::size_t started = 1;
            try {
                for (; started < threads; ++started) {
                    workers.emplace_back(put, started);
                }
            } catch (const std::system_error&) {
                // Fewer threads: this one puts the rest.
            }
            put(0);
            for (std::size_t t = started; t < threads; ++t) {
                put(t);
            }
            for (std::thread& worker : workers) {
                worker.join();
            }
            for (const auto& done : blocks) {
                good = good && done->good;
                Append(done->block.data(), static_cast<std::size_t>(done->at - done->block.data()));
            }
        }
    }

private:
    static constexpr std::size_t kBlock = std::size_t{1} << 18;
    static constexpr std::size_t kSlack = 64; // room for any one number or character
    static constexpr std::size_t kLinesAThread = 16384;
    static constexpr int kMostThreads = 8;
    template <typename T> Text& Put(T value) {
        const auto [end, error] = std::to_chars(at, at + kSlack, value);
        good = good && error == std::errc();
        at = error == std::errc() ? end : at;
        return Spill();
    }
    Text& Append(const char* s, std::size_t count) {
        if (count <= kSlack) {
            std::memcpy(at, s, count);
            at += count;
            return Spill();
        }
        Flush();
        if (out != nullptr) {
            good = good && std::fwrite(s, 1, count, out) == count;
        } else {
            Room(count);
            std::memcpy(at, s, count);
            at += count;
        }
        return *this;
    }
    Text& Spill() {
        if (at >= limit) {
            Overflow();
        }
        return *this;
    }
    // The block is full: out it goes, or without a file it grows.
    void Overflow() {
        if (out != nullptr) {
            Flush();
        } else {
            Room(kBlock);
        }
    }
    // Without a file: room for count more bytes and the slack.
    void Room(std::size_t count) {
        const auto used = static_cast<std::size_t>(at - block.data());
        if (block.size() - used < count + kSlack) {
            block.resize(std::max(2 * block.size(), used + count + kSlack));
            at = block.data() + used;
            limit = block.data() + block.size() - kSlack;
        }
    }
    std::FILE* out;
    std::vector<char> block;
    char* at;
    char* limit; // past it, the block spills
    bool good = true;
};

void PutVec(Text& text, const char* prefix, const Vec& v) {
    text << prefix << v[0] << ' ' << v[1] << ' ' << v[2] << '\n';
}

// Whether any part has vertex colours: then every vertex of the file gets one.
bool AnyColours(const std::vector<FilePart>& parts) {
    for (const FilePart& part : parts) {
        if (!part.colours.empty()) {
            return true;
        }
    }
    return false;
}

// A vertex's colour, 0 to 1 a channel; the default field colour for a part without colours.
Vec ColourOf(const FilePart& part, std::size_t v) {
    if (v < part.colours.size()) {
        return part.colours[v];
    }
    return {static_cast<float>((kDefaultFieldColour >> 16) & 0xFF) / 255.0f,
            static_cast<float>((kDefaultFieldColour >> 8) & 0xFF) / 255.0f,
            static_cast<float>(kDefaultFieldColour & 0xFF) / 255.0f};
}

unsigned Byte(float unit) {
    const float v = unit * 255.0f + 0.5f;
    return v >= 0.0f ? (v <= 255.0f ? static_cast<unsigned>(v) : 255u) : 0u;
}

bool WriteObj(std::FILE* out, const std::vector<FilePart>& parts, const std::string& title) {
    const bool colours = AnyColours(parts);
    Text text(out);
    text << "# " << title << "\n";
    std::uint32_t base = 1; // OBJ indices count from 1, across the whole file
    for (const FilePart& part : parts) {
        text << "o " << part.name << "\n";
        text.Lines(part.positions.size(), [&part, colours](std::size_t v, Text& into) {
            const Vec& p = part.positions[v];
            if (colours) {
                const Vec c = ColourOf(part, v);
                into << "v " << p[0] << ' ' << p[1] << ' ' << p[2] << ' ' << c[0] << ' ' << c[1]
                     << ' ' << c[2] << '\n';
            } else {
                PutVec(into, "v ", p);
            }
        });
        text.Lines(part.normals.size(),
                   [&part](std::size_t v, Text& into) { PutVec(into, "vn ", part.normals[v]); });
        text.Lines(part.faces.size(), [&part, base](std::size_t n, Text& into) {
            into << 'f';
            for (std::uint32_t v : part.faces[n]) {
                into << ' ' << base + v << "//" << base + v;
            }
            into << '\n';
        });
        base += static_cast<std::uint32_t>(part.positions.size());
    }
    return text.Flush();
}

bool WriteOff(std::FILE* out, const std::vector<FilePart>& parts) {
    std::size_t vertices = 0, faces = 0;
    for (const FilePart& part : parts) {
        vertices += part.positions.size();
        faces += part.faces.size();
    }
    Text text(out);
    text << "OFF\n" << vertices << " " << faces << " 0\n";
    for (const FilePart& part : parts) {
        text.Lines(part.positions.size(),
                   [&part](std::size_t v, Text& into) { PutVec(into, "", part.positions[v]); });
    }
    std::uint32_t base = 0;
    for (const FilePart& part : parts) {
        text.Lines(part.faces.size(), [&part, base](std::size_t n, Text& into) {
            const auto& f = part.faces[n];
            into << "3 " << base + f[0] << ' ' << base + f[1] << ' ' << base + f[2] << '\n';
        });
        base += static_cast<std::uint32_t>(part.positions.size());
    }
    return text.Flush();
}

// Little-endian words put into a block that is written out whenever it fills, so the
// bytes of a large file go out through memory the cache already holds. Room(n) comes
// before putting n bytes (at most kBlock).
class Bytes {
public:
    explicit Bytes(std::FILE* out) : out(out), block(kBlock), at(block.data()) {}
    void Room(std::size_t count) {
        if (static_cast<std::size_t>(block.data() + block.size() - at) < count) {
            Flush();
        }
    }
    void U8(unsigned value) { *at++ = static_cast<unsigned char>(value); }
    void U32(std::uint32_t value) {
        at[0] = static_cast<unsigned char>(value);
        at[1] = static_cast<unsigned char>(value >> 8);
        at[2] = static_cast<unsigned char>(value >> 16);
        at[3] = static_cast<unsigned char>(value >> 24);
        at += 4;
    }
    void F32(float value) {
        std::uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        U32(bits);
    }
    void Text(const std::string& s) {
        Flush();
        good = good && std::fwrite(s.data(), 1, s.size(), out) == s.size();
    }
    bool Flush() {
        const auto count = static_cast<std::size_t>(at - block.data());
        good = good && std::fwrite(block.data(), 1, count, out) == count;
        at = block.data();
        return good;
    }

private:
    static constexpr std::size_t kBlock = std::size_t{1} << 18;
    std::FILE* out;
    std::vector<unsigned char> block;
    unsigned char* at;
    bool good = true;
};

// Binary STL: an 80-byte header, a little-endian facet count, then per facet its unit
// normal from the winding, three vertices and a zero attribute word.
bool WriteStl(std::FILE* out, const std::vector<FilePart>& parts, const std::string& title) {
    std::uint32_t facets = 0;
    for (const FilePart& part : parts) {
        facets += static_cast<std::uint32_t>(part.faces.size());
    }
    Bytes bytes(out);
    std::string header = title.substr(0, 80);
    header.resize(80, ' ');
    bytes.Text(header);
    bytes.Room(4);
    bytes.U32(facets);
    for (const FilePart& part : parts) {
        for (const auto& f : part.faces) {
            const Vec& a = part.positions[f[0]];
            const Vec& b = part.positions[f[1]];
            const Vec& c = part.positions[f[2]];
            bytes.Room(50);
            for (float x : FaceNormal(a, b, c)) {
                bytes.F32(x);
            }
            for (const Vec* p : {&a, &b, &c}) {
                for (float x : *p) {
                    bytes.F32(x);
                }
            }
            bytes.U8(0);
            bytes.U8(0);
        }
    }
    return bytes.Flush();
}

bool WritePly(std::FILE* out, const std::vector<FilePart>& parts, const std::string& title) {
    const bool colours = AnyColours(parts);
    std::size_t vertices = 0, faces = 0;
    for (const FilePart& part : parts) {
        vertices += part.positions.size();
        faces += part.faces.size();
    }
    const std::string header = "ply\nformat binary_little_endian 1.0\ncomment " + title +
                               "\nelement vertex " + std::to_string(vertices) +
                               "\nproperty float x\nproperty float y\nproperty float z\n"
                               "property float nx\nproperty float ny\nproperty float nz\n" +
                               std::string(colours ? "property uchar red\nproperty uchar green\n"
                                                     "property uchar blue\n"
                                                   : "") +
                               "element face " + std::to_string(faces) +
                               "\nproperty list uchar int vertex_indices\nend_header\n";
    Bytes bytes(out);
    bytes.Text(header);
    for (const FilePart& part : parts) {
        for (std::size_t v = 0; v < part.positions.size(); ++v) {
            bytes.Room(27);
            for (float x : part.positions[v]) {
                bytes.F32(x);
            }
            for (float x : part.normals[v]) {
                bytes.F32(x);
            }
            if (colours) {
                for (float c : ColourOf(part, v)) {
                    bytes.U8(Byte(c));
                }
            }
        }
    }
    std::uint32_t base = 0;
    for (const FilePart& part : parts) {
        for (const auto& f : part.faces) {
            bytes.Room(13);
            bytes.U8(3);
            for (std::uint32_t v : f) {
                bytes.U32(base + v);
            }
        }
        base += static_cast<std::uint32_t>(part.positions.size());
    }
    return bytes.Flush();
}

} // namespace

std::vector<std::array<float, 3>> MeshExportColours(const FastObjectSet& set) {
    std::vector<std::array<float, 3>> corners;
    if (!set.HasVertexColours() && set.UniformColour() == kDefaultFieldColour) {
        return corners;
    }
    corners.reserve(3 * static_cast<std::size_t>(set.Count()));
    for (int n = 0; n < set.Count(); ++n) {
        for (std::uint32_t rgb : set.ColoursAt(n).rgb) {
            corners.push_back({static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
                               static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
                               static_cast<float>(rgb & 0xFF) / 255.0f});
        }
    }
    return corners;
}

bool MeshExportFormatFromName(const std::string& name, MeshExportFormat& format) {
    std::string lower;
    for (char c : name) {
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    static const std::pair<const char*, MeshExportFormat> kNames[] = {
        {"obj", MeshExportFormat::Obj}, {"stl", MeshExportFormat::Stl},
        {"ply", MeshExportFormat::Ply}, {"off", MeshExportFormat::Off},
        {"glb", MeshExportFormat::Glb}, {"3mf", MeshExportFormat::ThreeMf}};
    for (const auto& [text, value] : kNames) {
        if (lower == text) {
            format = value;
            return true;
        }
    }
    return false;
}

const char* MeshExportFormatExtension(MeshExportFormat format) {
    switch (format) {
    case MeshExportFormat::Obj:
        return "obj";
    case MeshExportFormat::Stl:
        return "stl";
    case MeshExportFormat::Ply:
        return "ply";
    case MeshExportFormat::Off:
        return "off";
    case MeshExportFormat::Glb:
        return "glb";
    case MeshExportFormat::ThreeMf:
        return "3mf";
    }
    return "";
}

bool WriteMeshFile(std::FILE* out, const std::vector<MeshExportPart>& parts,
                   MeshExportFormat format, const std::string& title, MeshExportReport* report) {
    std::vector<FilePart> fileParts;
    for (const MeshExportPart& part : parts) {
        fileParts.push_back(MakeMeshFilePart(part));
    }
    if (report != nullptr) {
        *report = ReportMesh(fileParts);
    }
    switch (format) {
    case MeshExportFormat::Obj:
        return WriteObj(out, fileParts, title);
    case MeshExportFormat::Stl:
        return WriteStl(out, fileParts, title);
    case MeshExportFormat::Ply:
        return WritePly(out, fileParts, title);
    case MeshExportFormat::Off:
        return WriteOff(out, fileParts);
    case MeshExportFormat::Glb:
        return WriteGlb(out, fileParts, title);
    case MeshExportFormat::ThreeMf:
        return WriteThreeMf(out, fileParts, title);
    }
    return false;
}

MeshExportPart MeshExportPartOf(std::string name, const FastObjectSet& set,
                                const std::array<float, 3>* colours) {
    MeshExportPart part;
    part.name = std::move(name);
    part.count = static_cast<std::size_t>(set.Count());
    part.triangles = part.count > 0 ? &set.At(0) : nullptr;
    part.colours = colours;
    part.shared = set.Shared();
    return part;
}

bool WriteTriangleText(std::FILE* out, const std::vector<MeshExportPart>& parts,
                       MeshExportReport* report) {
    {
        Text text(out);
        for (const MeshExportPart& part : parts) {
            text.Lines(part.count, [&part](std::size_t n, Text& into) {
                const float* values = &part.triangles[n].positions[0][0];
                for (int k = 0; k < 18; ++k) {
                    if (k > 0) {
                        into << ' ';
                    }
                    into.General9(values[k]);
                }
                into << '\n';
            });
        }
        if (!text.Flush()) {
            return false;
        }
    }
    if (report != nullptr) {
        std::vector<FilePart> fileParts;
        for (const MeshExportPart& part : parts) {
            fileParts.push_back(MakeMeshFilePart(part));
        }
        *report = ReportMesh(fileParts);
    }
    return true;
}
