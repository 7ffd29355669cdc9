/*
 * Writes mesh parts as a 3MF package: a zip of two fixed XML entries and the model's own XML.
 * Package has PutModel build the model text in memory, then adds the three entries to a ZipStore,
 * which the two public functions turn into a string or write to a file. The faces' colours are
 * worked out before any text is written, because the palette they share stands ahead of the
 * objects that refer to it. Long loops are split over a MeshCrew, while steps whose order shows in
 * the result run on one thread.
 */
#include "core/model/three_mf_export.h"

#include "core/model/mesh_crew.h"
#include "core/model/mesh_out.h"
#include "core/model/zip_store.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <unordered_map>

namespace {

const char kContentTypes[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">\n"
    " <Default Extension=\"rels\" "
    "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>\n"
    " <Default Extension=\"model\" "
    "ContentType=\"application/vnd.ms-package.3dmanufacturing-3dmodel+xml\"/>\n"
    "</Types>\n";

// The target must name the entry that Package adds as 3D/3dmodel.model, or a reader cannot find
// the model.
const char kRelationships[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">\n"
    " <Relationship Target=\"/3D/3dmodel.model\" Id=\"rel0\" "
    "Type=\"http://schemas.microsoft.com/3dmanufacturing/2013/01/3dmodel\"/>\n"
    "</Relationships>\n";

// Serves both element text and attributes in double quotes, so an apostrophe can stay as it is.
// One byte becomes at most six, as in "&quot;", which ModelSize relies on for the names.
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
        // Tabs and line breaks become blanks too. Without the cast, the bytes of a UTF-8 letter
        // would be negative where char is signed, and would be replaced as well.
        default:
            // Control characters are not allowed in XML 1.0.
            xml += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
        }
    }
}

// Out-of-range values are clamped first, so that a channel cannot spill into its neighbour in
// Packed. 0.5 gives 127.5, rounded to 128, so the colour (1, 0.5, 0) packs to 0xFF8000.
std::uint32_t Channel(float value) {
    return static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

std::uint32_t Packed(const std::array<float, 3>& colour) {
    return Channel(colour[0]) << 16 | Channel(colour[1]) << 8 | Channel(colour[2]);
}

// Each triangle's colour as 0xRRGGBB: the colour two or three of its corners share, else
// the mean of the three.
std::uint32_t TriangleColour(const MeshFilePart& part, const std::array<std::uint32_t, 3>& face) {
    // Corners are compared after rounding to 8 bits, so differences too small to change the
    // written colour do not count. The part needs a colour for each vertex its faces use.
    const std::uint32_t a = Packed(part.colours[face[0]]);
    const std::uint32_t b = Packed(part.colours[face[1]]);
    const std::uint32_t c = Packed(part.colours[face[2]]);
    if (a == b || a == c) {
        return a;
    }
    if (b == c) {
        return b;
    }
    // The mean is taken from the unrounded colours. Pure red, green and blue corners give 1/3 in
    // each channel, which is 85, or 0x555555.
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
    std::unordered_map<std::uint32_t, std::uint32_t> index;
    std::uint32_t IndexOf(std::uint32_t colour) {
        // The list's size before the push is the place the new colour will take. A colour already
        // known keeps its old index, so red, blue, red gives 0, 1, 0.
        auto [it, inserted] = index.emplace(colour, static_cast<std::uint32_t>(colours.size()));
        if (inserted) {
            colours.push_back(colour);
        }
        return it->second;
    }
};

// Each face's entry of the palette, which gains the part's colours in order of first use.
MeshArray<std::uint32_t> FaceColours(const MeshFilePart& part, Palette& palette, MeshCrew& crew) {
    MeshArray<std::uint32_t> colourOf(part.faces.size());
    // The threads write packed colours, each to its own faces' elements, and leave the palette
    // alone; the loop below then replaces each colour by its index. Run in face order on one
    // thread, it gives the same palette however many threads there are.
    crew.ForChunks(part.faces.size(), kMeshChunk,
                   [&](std::size_t, std::size_t from, std::size_t to) {
                       for (std::size_t f = from; f < to; ++f) {
                           colourOf[f] = TriangleColour(part, part.faces[f]);
                       }
                   });
    std::uint32_t lastColour = 0, lastIndex = 0;
    // lastColour starts as 0, which is also black. Without this flag a black first face would take
    // index 0 without black being put in the palette.
    bool any = false;
    for (std::uint32_t& colour : colourOf) {
        if (!any || colour != lastColour) {
            any = true;
            lastColour = colour;
            lastIndex = palette.IndexOf(colour);
        }
        colour = lastIndex;
    }
    return colourOf;
}

// Lines of the model a chunk.
constexpr std::size_t kLineChunk = 16384;

void PutObject(MeshOut& xml, const MeshFilePart& part, int id,
               const MeshArray<std::uint32_t>* colourOf, MeshCrew& crew) {
    std::string head = "  <object id=\"" + std::to_string(id) + "\" type=\"model\" name=\"";
    AppendEscaped(head, part.name);
    head += "\"";
    if (colourOf != nullptr) {
        // The object's default colour is its first face's; pid 1 is the colour group that PutModel
        // writes.
        head += " pid=\"1\" pindex=\"" + std::to_string(colourOf->empty() ? 0 : colourOf->front()) +
                "\"";
    }
    xml << head << ">\n   <mesh>\n    <vertices>\n";
    xml.Items(part.positions.size(), kLineChunk, 64, crew, [&part](std::size_t v, MeshOut& into) {
        const auto& p = part.positions[v];
        // A quarter turn about x takes the model from y up to z up: (1, 2, 3) becomes (1, -3, 2).
        // It is a rotation and not a mirroring, so the triangles keep their corner order.
        into << "     <vertex x=\"" << p[0] << "\" y=\"" << -p[2] << "\" z=\"" << p[1] << "\"/>\n";
    });
    xml << "    </vertices>\n    <triangles>\n";
    xml.Items(part.faces.size(), kLineChunk, 64, crew,
              [&part, colourOf](std::size_t f, MeshOut& into) {
                  const auto& face = part.faces[f];
                  // The numbers count from 0 within this object's own vertex list, so the vertices
                  // must be written in the order of part.positions.
                  into << "     <triangle v1=\"" << face[0] << "\" v2=\"" << face[1] << "\" v3=\""
                       << face[2] << '"';
                  if (colourOf != nullptr) {
                      into << " pid=\"1\" p1=\"" << (*colourOf)[f] << '"';
                  }
                  into << "/>\n";
              });
    xml << "    </triangles>\n   </mesh>\n  </object>\n";
}

// Room for the model's text: the most a vertex's or a triangle's line takes.
std::size_t ModelSize(const std::vector<MeshFilePart>& parts) {
    std::size_t size = 4096;
    for (const MeshFilePart& part : parts) {
        // A part with a name of 4 bytes, 8 vertices and 12 faces adds 1024 + 24 + 640 + 960 = 2648
        // bytes to the fixed 4096.
        size += 1024 + part.name.size() * 6 + 80 * part.positions.size() + 80 * part.faces.size();
    }
    return size;
}

void PutModel(MeshOut& xml, const std::vector<MeshFilePart>& parts, const std::string& title,
              MeshCrew& crew) {
    bool coloured = false;
    for (const MeshFilePart& part : parts) {
        coloured = coloured || (!part.faces.empty() && !part.colours.empty());
    }
    // A part without colours of its own stays without: the printer gives it its default.
    Palette palette;
    // Runs parallel to parts. An entry left empty marks a part without colours, which PutObject is
    // then told by a null pointer.
    std::vector<MeshArray<std::uint32_t>> colourOf(parts.size());
    for (std::size_t n = 0; n < parts.size(); ++n) {
        if (coloured && !parts[n].faces.empty() && !parts[n].colours.empty()) {
            colourOf[n] = FaceColours(parts[n], palette, crew);
        }
    }
    std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<model unit=\"millimeter\" "
                       "xml:lang=\"en-US\" "
                       "xmlns=\"http://schemas.microsoft.com/3dmanufacturing/core/2015/02\"";
    if (coloured) {
        head += " xmlns:m=\"http://schemas.microsoft.com/3dmanufacturing/material/2015/02\"";
    }
    head += ">\n <metadata name=\"Title\">";
    AppendEscaped(head, title);
    head += "</metadata>\n <resources>\n";
    if (coloured) {
        head += "  <m:colorgroup id=\"1\">\n";
        for (const std::uint32_t colour : palette.colours) {
            char text[16];
            // Zeros fill up to six digits, so pure blue, 255, is written as #0000FF.
            std::snprintf(text, sizeof text, "#%06X", colour);
            head += "   <m:color color=\"" + std::string(text) + "\"/>\n";
        }
        head += "  </m:colorgroup>\n";
    }
    xml << head;
    std::vector<int> ids;
    // The colour group and the objects share one set of ids, and the group, if there is one, has
    // taken 1.
    int id = coloured ? 2 : 1;
    for (std::size_t n = 0; n < parts.size(); ++n) {
        // A part without faces uses up no id and is not listed in the build section, which names
        // just the objects written here.
        if (parts[n].faces.empty()) {
            continue;
        }
        PutObject(xml, parts[n], id, colourOf[n].empty() ? nullptr : &colourOf[n], crew);
        ids.push_back(id++);
    }
    xml << " </resources>\n <build>\n";
    for (const int object : ids) {
        xml << "  <item objectid=\"" << std::to_string(object) << "\"/>\n";
    }
    xml << " </build>\n</model>\n";
}

// The CRC-32 of bytes, a megabyte a job.
std::uint32_t SharedCrc32(std::string_view bytes, MeshCrew& crew) {
    constexpr std::size_t kPiece = std::size_t{1} << 20;
    std::vector<std::uint32_t> crcs(MeshCrew::Chunks(bytes.size(), kPiece));
    crew.ForChunks(bytes.size(), kPiece, [&](std::size_t c, std::size_t from, std::size_t to) {
        crcs[c] = Crc32(bytes.substr(from, to - from));
    });
    std::uint32_t crc = Crc32({});
    // Joining depends on the order of the pieces and on the length of the one added, so it waits
    // for all jobs. Of 2.5 MB the first two pieces are full and the last has 524288 bytes. Empty
    // input has no pieces and keeps the CRC of nothing.
    for (std::size_t c = 0; c < crcs.size(); ++c) {
        crc = Crc32Joined(crc, crcs[c], std::min(kPiece, bytes.size() - c * kPiece));
    }
    return crc;
}

// The package of the model put in xml.
bool Package(const std::vector<MeshFilePart>& parts, const std::string& title, MeshCrew& crew,
             MeshOut& xml, ZipStore& zip) {
    xml.Expect(ModelSize(parts));
    PutModel(xml, parts, title, crew);
    // This is a view of text that xml holds, so it is taken once the model is complete. The caller
    // owns xml, which keeps the text alive when the zip is put out after this function returns.
    const std::string_view model = xml.Bytes();
    return xml.Flush() && zip.Add("[Content_Types].xml", kContentTypes) &&
           zip.Add("_rels/.rels", kRelationships) &&
           zip.Add("3D/3dmodel.model", model, SharedCrc32(model, crew));
}

} // namespace

bool MakeThreeMf(const std::vector<MeshFilePart>& parts, const std::string& title,
                 std::string& package) {
    std::size_t faces = 0;
    for (const MeshFilePart& part : parts) {
        faces += part.faces.size();
    }
    MeshCrew crew(MeshCrew::ThreadsFor(faces));
    MeshOut xml(nullptr);
    ZipStore zip;
    // On failure package is left as the caller gave it.
    if (!Package(parts, title, crew, xml, zip)) {
        return false;
    }
    zip.Finish(package);
    return true;
}

bool WriteThreeMf(std::FILE* out, const std::vector<MeshFilePart>& parts, const std::string& title,
                  MeshCrew& crew) {
    MeshOut xml(nullptr);
    ZipStore zip;
    // Nothing goes to out before the whole package has been put together; a failed write also
    // gives false.
    return Package(parts, title, crew, xml, zip) && zip.Write(out);
}
