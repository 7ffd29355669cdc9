#include "core/model/three_mf_export.h"

#include "core/model/zip_store.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

namespace {

const char kContentTypes[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">\n"
    " <Default Extension=\"rels\" "
    "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>\n"
    " <Default Extension=\"model\" "
    "ContentType=\"application/vnd.ms-package.3dmanufacturing-3dmodel+xml\"/>\n"
    "</Types>\n";

const char kRelationships[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">\n"
    " <Relationship Target=\"/3D/3dmodel.model\" Id=\"rel0\" "
    "Type=\"http://schemas.microsoft.com/3dmanufacturing/2013/01/3dmodel\"/>\n"
    "</Relationships>\n";

void AppendFloat(std::string& xml, float value) {
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    xml.append(text, error == std::errc() ? end : text);
}

void AppendEscaped(std::string& xml, const std::string& text) {
    for (const char c : text) {
        switch (c) {
        case '&':
            xml += "&amp;";
            break;
        case '<':
            xml += "&lt;";
            break;
        case '>':
            xml += "&gt;";
            break;
        case '"':
            xml += "&quot;";
            break;
        default:
            // Control characters are not allowed in XML 1.0.
            xml += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
        }
    }
}

std::uint32_t Channel(float value) {
    return static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

std::uint32_t Packed(const std::array<float, 3>& colour) {
    return Channel(colour[0]) << 16 | Channel(colour[1]) << 8 | Channel(colour[2]);
}

// Each triangle's colour as 0xRRGGBB: the colour two or three of its corners share, else
// the mean of the three.
std::uint32_t TriangleColour(const MeshFilePart& part, const std::array<std::uint32_t, 3>& face) {
    const std::uint32_t a = Packed(part.colours[face[0]]);
    const std::uint32_t b = Packed(part.colours[face[1]]);
    const std::uint32_t c = Packed(part.colours[face[2]]);
    if (a == b || a == c) {
        return a;
    }
    if (b == c) {
        return b;
    }
    std::array<float, 3> mean{};
    for (const std::uint32_t v : face) {
        for (int k = 0; k < 3; ++k) {
            mean[k] += part.colours[v][k] / 3.0f;
        }
    }
    return Packed(mean);
}

// The colour group's entries in order of first use, and each one's index.
struct Palette {
    std::vector<std::uint32_t> colours;
    std::map<std::uint32_t, std::size_t> index;
    std::size_t IndexOf(std::uint32_t colour) {
        auto [it, inserted] = index.emplace(colour, colours.size());
        if (inserted) {
            colours.push_back(colour);
        }
        return it->second;
    }
};

void AppendObject(std::string& xml, const MeshFilePart& part, int id, Palette* palette) {
    xml += "  <object id=\"" + std::to_string(id) + "\" type=\"model\" name=\"";
    AppendEscaped(xml, part.name);
    xml += "\"";
    std::vector<std::size_t> colourOf;
    if (palette != nullptr) {
        for (const auto& face : part.faces) {
            colourOf.push_back(palette->IndexOf(TriangleColour(part, face)));
        }
        xml += " pid=\"1\" pindex=\"" + std::to_string(colourOf.empty() ? 0 : colourOf[0]) + "\"";
    }
    xml += ">\n   <mesh>\n    <vertices>\n";
    for (const auto& p : part.positions) {
        xml += "     <vertex x=\"";
        AppendFloat(xml, p[0]);
        xml += "\" y=\"";
        AppendFloat(xml, -p[2]);
        xml += "\" z=\"";
        AppendFloat(xml, p[1]);
        xml += "\"/>\n";
    }
    xml += "    </vertices>\n    <triangles>\n";
    for (std::size_t f = 0; f < part.faces.size(); ++f) {
        const auto& face = part.faces[f];
        xml += "     <triangle v1=\"" + std::to_string(face[0]) + "\" v2=\"" +
               std::to_string(face[1]) + "\" v3=\"" + std::to_string(face[2]) + "\"";
        if (palette != nullptr) {
            xml += " pid=\"1\" p1=\"" + std::to_string(colourOf[f]) + "\"";
        }
        xml += "/>\n";
    }
    xml += "    </triangles>\n   </mesh>\n  </object>\n";
}

std::string ModelXml(const std::vector<MeshFilePart>& parts, const std::string& title) {
    bool coloured = false;
    for (const MeshFilePart& part : parts) {
        coloured = coloured || (!part.faces.empty() && !part.colours.empty());
    }
    Palette palette;
    std::string objects;
    std::vector<int> ids;
    int id = coloured ? 2 : 1;
    for (const MeshFilePart& part : parts) {
        if (part.faces.empty()) {
            continue;
        }
        // A part without colours of its own stays without: the printer gives it its default.
        AppendObject(objects, part, id, coloured && !part.colours.empty() ? &palette : nullptr);
        ids.push_back(id++);
    }
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<model unit=\"millimeter\" "
                      "xml:lang=\"en-US\" "
                      "xmlns=\"http://schemas.microsoft.com/3dmanufacturing/core/2015/02\"";
    if (coloured) {
        xml += " xmlns:m=\"http://schemas.microsoft.com/3dmanufacturing/material/2015/02\"";
    }
    xml += ">\n <metadata name=\"Title\">";
    AppendEscaped(xml, title);
    xml += "</metadata>\n <resources>\n";
    if (coloured) {
        xml += "  <m:colorgroup id=\"1\">\n";
        for (const std::uint32_t colour : palette.colours) {
            char text[16];
            std::snprintf(text, sizeof text, "#%06X", colour);
            xml += "   <m:color color=\"" + std::string(text) + "\"/>\n";
        }
        xml += "  </m:colorgroup>\n";
    }
    xml += objects;
    xml += " </resources>\n <build>\n";
    for (const int object : ids) {
        xml += "  <item objectid=\"" + std::to_string(object) + "\"/>\n";
    }
    xml += " </build>\n</model>\n";
    return xml;
}

} // namespace

bool MakeThreeMf(const std::vector<MeshFilePart>& parts, const std::string& title,
                 std::string& package) {
    ZipStore zip;
    return zip.Add("[Content_Types].xml", kContentTypes) &&
           zip.Add("_rels/.rels", kRelationships) &&
           zip.Add("3D/3dmodel.model", ModelXml(parts, title)) && zip.Finish(package);
}

bool WriteThreeMf(std::FILE* out, const std::vector<MeshFilePart>& parts,
                  const std::string& title) {
    std::string package;
    return MakeThreeMf(parts, title, package) &&
           std::fwrite(package.data(), 1, package.size(), out) == package.size();
}
