/*
 * Builds a whole glTF binary file in memory and hands it to the stream in one write. For each part
 * the builder appends raw vertex and index bytes to one shared buffer and records JSON fragments
 * that describe them, linked by index: node to mesh, mesh to accessors, accessor to buffer view.
 * The JSON can be put together only after the last part, since it states the buffer's final size,
 * and the file header only after that, since it carries the total length.
 */
#include "core/model/glb_export.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

using Vec = std::array<float, 3>;

constexpr std::uint32_t kArrayBuffer = 34962;
constexpr std::uint32_t kElementArrayBuffer = 34963;
constexpr std::uint32_t kFloat = 5126;
constexpr std::uint32_t kUnsignedInt = 5125;

void AppendNumber(std::string& json, float value) {
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    json.append(text, error == std::errc() ? end : text);
}

// A JSON string: quotes, backslashes and control characters escaped.
void AppendString(std::string& json, const std::string& text) {
    json += '"';
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            json += escape;
        } else {
            json += c;
        }
    }
    json += '"';
}

void AppendVec(std::string& json, const Vec& v) {
    json += '[';
    for (int a = 0; a < 3; ++a) {
        if (a > 0) {
            json += ',';
        }
        AppendNumber(json, v[a]);
    }
    json += ']';
}

// A unit vector; a normal that is zero or not finite points up rather than nowhere.
Vec Unit(const Vec& v) {
    // Summed in double, where the square of the largest float still fits, so a long but finite
    // normal is not taken for an infinite one.
    const double length =
        std::sqrt(static_cast<double>(v[0]) * v[0] + static_cast<double>(v[1]) * v[1] +
                  static_cast<double>(v[2]) * v[2]);
    if (!(length > 0.0) || !std::isfinite(length)) {
        return {0.0f, 1.0f, 0.0f};
    }
    return {static_cast<float>(v[0] / length), static_cast<float>(v[1] / length),
            static_cast<float>(v[2] / length)};
}

// Gathers the buffer and the JSON lists. An item's index is its place in its list, so the lists
// are only appended to and an index once handed out stays valid.
class Builder {
public:
    void AddPart(const MeshFilePart& part) {
        if (part.faces.empty()) {
            return;
        }
        // Taken before the push below, so it is the index this part's mesh will have. A part
        // without faces adds neither mesh nor node, which keeps the two lists in step.
        const std::size_t mesh = meshes.size();
        std::string attributes = "\"POSITION\":" + std::to_string(AddVecs(part.positions));
        // Normalized into a copy first, so that the accessor's min and max are those of the values
        // written. glTF wants equal counts in a primitive's attributes, so a part needs one
        // normal, and one colour if it has any, per position.
        std::vector<Vec> normals;
        normals.reserve(part.normals.size());
        for (const Vec& n : part.normals) {
            normals.push_back(Unit(n));
        }
        attributes += ",\"NORMAL\":" + std::to_string(AddVecs(normals));
        if (!part.colours.empty()) {
            std::vector<Vec> colours;
            for (const Vec& c : part.colours) {
                colours.push_back({std::clamp(c[0], 0.0f, 1.0f), std::clamp(c[1], 0.0f, 1.0f),
                                   std::clamp(c[2], 0.0f, 1.0f)});
            }
            attributes += ",\"COLOR_0\":" + std::to_string(AddVecs(colours));
        }
        const std::size_t indices = AddIndices(part.faces);
        std::string text = "{\"name\":";
        AppendString(text, part.name);
        text += ",\"primitives\":[{\"attributes\":{" + attributes +
                "},\"indices\":" + std::to_string(indices) + ",\"mode\":4}]}";
        meshes.push_back(text);
        std::string node = "{\"name\":";
        AppendString(node, part.name);
        node += ",\"mesh\":" + std::to_string(mesh) + "}";
        nodes.push_back(node);
    }

    std::string Json(const std::string& title) const {
        std::string json = "{\"asset\":{\"version\":\"2.0\",\"generator\":";
        AppendString(json, title);
        json += "},\"scene\":0,\"scenes\":[{\"nodes\":[";
        for (std::size_t n = 0; n < nodes.size(); ++n) {
            if (n > 0) {
                json += ',';
            }
            json += std::to_string(n);
        }
        json += "]}],\"nodes\":[" + Join(nodes) + "],\"meshes\":[" + Join(meshes) +
                "],\"accessors\":[" + Join(accessors) + "],\"bufferViews\":[" + Join(views) +
                "],\"buffers\":[{\"byteLength\":" + std::to_string(bin.size()) + "}]}";
        return json;
    }

    const std::string& Bin() const { return bin; }
    bool Empty() const { return meshes.empty(); }

private:
    static std::string Join(const std::vector<std::string>& items) {
        std::string text;
        for (std::size_t n = 0; n < items.size(); ++n) {
            text += (n > 0 ? "," : "") + items[n];
        }
        return text;
    }

    // Appends the bytes as a buffer view of its own; returns the view's index.
    std::size_t AddView(const void* data, std::size_t bytes, std::uint32_t target) {
        const std::size_t offset = bin.size();
        bin.append(static_cast<const char*>(data), bytes);
        // Rounds up to a multiple of four so that the next view starts aligned for its 4-byte
        // components: 13 bytes would become 16. The view's byteLength stays the size without
        // padding.
        bin.resize((bin.size() + 3) / 4 * 4, '\0');
        views.push_back("{\"buffer\":0,\"byteOffset\":" + std::to_string(offset) +
                        ",\"byteLength\":" + std::to_string(bytes) +
                        ",\"target\":" + std::to_string(target) + "}");
        return views.size() - 1;
    }

    template <typename Vecs> std::size_t AddVecs(const Vecs& values) {
        // Starts from the opposite extremes, so that the first finite values set both bounds.
        Vec low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                std::numeric_limits<float>::max()};
        Vec high{-low[0], -low[1], -low[2]};
        for (const Vec& v : values) {
            for (int a = 0; a < 3; ++a) {
                low[a] = std::min(low[a], v[a]);
                high[a] = std::max(high[a], v[a]);
            }
        }
        const std::size_t view = AddView(values.data(), values.size() * sizeof(Vec), kArrayBuffer);
        std::string text = "{\"bufferView\":" + std::to_string(view) +
                           ",\"componentType\":" + std::to_string(kFloat) +
                           ",\"count\":" + std::to_string(values.size()) +
                           ",\"type\":\"VEC3\",\"min\":";
        AppendVec(text, low);
        text += ",\"max\":";
        AppendVec(text, high);
        text += "}";
        accessors.push_back(text);
        return accessors.size() - 1;
    }

    std::size_t AddIndices(const MeshArray<std::array<std::uint32_t, 3>>& faces) {
        std::uint32_t low = std::numeric_limits<std::uint32_t>::max(), high = 0;
        for (const auto& f : faces) {
            for (const std::uint32_t i : f) {
                low = std::min(low, i);
                high = std::max(high, i);
            }
        }
        const std::size_t view =
            AddView(faces.data(), faces.size() * sizeof(faces[0]), kElementArrayBuffer);
        // An index accessor counts single indices, not faces: faces {0,1,2} and {2,1,3} give count
        // 6, min 0 and max 3.
        accessors.push_back("{\"bufferView\":" + std::to_string(view) +
                            ",\"componentType\":" + std::to_string(kUnsignedInt) + ",\"count\":" +
                            std::to_string(3 * faces.size()) + ",\"type\":\"SCALAR\",\"min\":[" +
                            std::to_string(low) + "],\"max\":[" + std::to_string(high) + "]}");
        return accessors.size() - 1;
    }

    std::string bin;
    std::vector<std::string> views, accessors, meshes, nodes;
};

// Low byte first whatever the machine: 258 gives the bytes 2, 1, 0, 0.
void PutU32(std::string& bytes, std::uint32_t value) {
    for (int k = 0; k < 4; ++k) {
        bytes.push_back(static_cast<char>((value >> (8 * k)) & 0xff));
    }
}

} // namespace

bool WriteGlb(std::FILE* out, const std::vector<MeshFilePart>& parts, const std::string& title) {
    static_assert(sizeof(Vec) == 12 && sizeof(std::array<std::uint32_t, 3>) == 12,
                  "the buffers are written as the arrays lie in memory");
    // The buffers are little-endian, as the machines this program runs on.
    Builder builder;
    for (const MeshFilePart& part : parts) {
        builder.AddPart(part);
    }
    std::string json = builder.Json(title);
    // Padded before the sizes are taken, because the chunk length in the file counts the padding.
    json.resize((json.size() + 3) / 4 * 4, ' ');
    const std::string& bin = builder.Bin();
    // 12 bytes for the file header and 8 for each chunk's length and type: 100 bytes of JSON and
    // 72 of buffer make 12 + 8 + 100 + 8 + 72 = 200. With no buffer bytes the second chunk is left
    // out.
    const std::size_t total = 12 + 8 + json.size() + (bin.empty() ? 0 : 8 + bin.size());
    // The format stores lengths in 32 bits; a larger file is refused before anything reaches the
    // stream.
    if (total > std::numeric_limits<std::uint32_t>::max()) {
        return false;
    }
    std::string bytes;
    bytes.reserve(total);
    bytes += "glTF";
    PutU32(bytes, 2);
    PutU32(bytes, static_cast<std::uint32_t>(total));
    PutU32(bytes, static_cast<std::uint32_t>(json.size()));
    bytes += "JSON";
    bytes += json;
    if (!bin.empty()) {
        PutU32(bytes, static_cast<std::uint32_t>(bin.size()));
        // The length is given because the chunk type ends in a zero byte, which a plain literal
        // would lose.
        bytes += std::string("BIN\0", 4);
        bytes += bin;
    }
    return std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
}
