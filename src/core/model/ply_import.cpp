/*
 * Reads a PLY file in two stages: the header is parsed into a list of elements with typed
 * properties, and these descriptions then steer the reading of the body. PlyReader picks the
 * properties it keeps, walks the elements in declared order and asks BodyReader for one value
 * after another, which hides whether the body is ASCII or binary. Values travel as doubles in both
 * cases. Vertices and fan triangles are collected separately; the face indices are checked after
 * the last element, and BuildMeshTriangles then fills the result.
 */
#include "core/model/ply_import.h"

#include "core/model/float_text.h"
#include "core/model/mesh_source.h"

#include <cmath>
#include <fstream>
#include <limits>

namespace {

enum class Encoding { Ascii, LittleEndian, BigEndian };

// Describes how a value is stored. A size of 0 doubles as the mark for an unknown name in
// TypeNamed and for a plain, non-list property in Property.
struct ScalarType {
    int size = 0; // bytes; 0 for no type
    bool isSigned = false;
    bool isFloat = false;
};

ScalarType TypeNamed(std::string_view name) {
    struct Named {
        const char* a;
        const char* b;
        ScalarType type;
    };
    // Each type goes by two names. The float types are also marked signed, so code that tells the
    // kinds apart has to test isFloat before isSigned.
    static const Named kTypes[] = {
        {"char", "int8", {1, true, false}},    {"uchar", "uint8", {1, false, false}},
        {"short", "int16", {2, true, false}},  {"ushort", "uint16", {2, false, false}},
        {"int", "int32", {4, true, false}},    {"uint", "uint32", {4, false, false}},
        {"float", "float32", {4, true, true}}, {"double", "float64", {8, true, true}},
    };
    for (const Named& n : kTypes) {
        if (name == n.a || name == n.b) {
            return n.type;
        }
    }
    return {};
}

struct Property {
    std::string name;
    ScalarType type;      // of the value, or of a list's items
    ScalarType countType; // size 0 for a plain value
    bool IsList() const { return countType.size != 0; }
};

// The order of properties is the order of the values within each record of the body, so it must
// stay as declared.
struct Element {
    std::string name;
    long long count = 0;
    std::vector<Property> properties;
};

// Where each kept vertex value is among the vertex element's properties (-1: absent).
struct VertexLayout {
    int position[3] = {-1, -1, -1};
    int normal[3] = {-1, -1, -1};
    int colour[3] = {-1, -1, -1};
    double colourScale[3] = {1.0, 1.0, 1.0}; // the largest value of each colour's type
};

std::string HeaderProblem(long long line, const std::string& text) {
    return "line " + std::to_string(line) + ": " + text;
}

// Reads the header; body is where the data begins. Empty on success, else the reason.
std::string ReadHeader(std::string_view bytes, Encoding& encoding, std::vector<Element>& elements,
                       std::size_t& body, long long& headerLines) {
    TextLines lines(bytes);
    std::string_view line;
    // Only the surrounding blanks are trimmed: the first line must hold nothing else than the word
    // "ply".
    if (!lines.Next(line) || Trim(line) != "ply") {
        return "not a PLY file (it does not start with \"ply\")";
    }
    bool format = false;
    while (lines.Next(line)) {
        const std::vector<std::string_view> words = SplitWords(line);
        const long long number = lines.Number();
        if (words.empty()) {
            continue;
        }
        if (words[0] == "end_header") {
            if (!format) {
                return HeaderProblem(number, "the header has no \"format\" line");
            }
            // Taken right after "end_header" has been read, so the offset points at the first byte
            // of data. The line number goes along so that problems in an ASCII body can be
            // reported by line.
            body = lines.Offset();
            headerLines = number;
            return {};
        }
        if (words[0] == "comment" || words[0] == "obj_info") {
            continue;
        }
        if (words[0] == "format") {
            if (words.size() != 3 || words[2] != "1.0") {
                return HeaderProblem(number, "expected \"format ascii 1.0\" or a binary format");
            }
            if (words[1] == "ascii") {
                encoding = Encoding::Ascii;
            } else if (words[1] == "binary_little_endian") {
                encoding = Encoding::LittleEndian;
            } else if (words[1] == "binary_big_endian") {
                encoding = Encoding::BigEndian;
            } else {
                return HeaderProblem(number, "unknown format \"" + std::string(words[1]) + "\"");
            }
            format = true;
            continue;
        }
        if (words[0] == "element") {
            Element element;
            // A count of 0 is accepted here; a negative one is refused, so later code can rely on
            // count >= 0.
            if (words.size() != 3 || !ParseInt(words[2], element.count) || element.count < 0) {
                return HeaderProblem(number, "expected \"element NAME COUNT\"");
            }
            element.name = std::string(words[1]);
            elements.push_back(std::move(element));
            continue;
        }
        if (words[0] == "property") {
            // A property belongs to the element declared last, and elements.back() below needs the
            // list not to be empty.
            if (elements.empty()) {
                return HeaderProblem(number, "a property before any element");
            }
            Property property;
            // In "property list uchar int vertex_indices", word 2 is the type of the count, word 3
            // the type of the items and word 4 the name. A floating-point count type is refused,
            // since the count drives a loop.
            if (words.size() == 5 && words[1] == "list") {
                property.countType = TypeNamed(words[2]);
                property.type = TypeNamed(words[3]);
                property.name = std::string(words[4]);
                if (property.countType.size == 0 || property.countType.isFloat ||
                    property.type.size == 0) {
                    return HeaderProblem(number, "a list needs an integer count type and a "
                                                 "known item type");
                }
            } else if (words.size() == 3) {
                property.type = TypeNamed(words[1]);
                property.name = std::string(words[2]);
                if (property.type.size == 0) {
                    return HeaderProblem(number,
                                         "unknown property type \"" + std::string(words[1]) + "\"");
                }
            } else {
                return HeaderProblem(number, "expected \"property TYPE NAME\" or \"property list "
                                             "COUNTTYPE ITEMTYPE NAME\"");
            }
            elements.back().properties.push_back(std::move(property));
            continue;
        }
        // The word is cut to 40 characters so that a file without a proper text header cannot put
        // a very long word into the message.
        return HeaderProblem(number,
                             "unknown header line \"" + std::string(words[0].substr(0, 40)) + "\"");
    }
    return "the file ends before \"end_header\"";
}

// Reads values one at a time from an ASCII or a binary body, and says where a problem is.
class BodyReader {
public:
    // Both readers are set up over the same bytes, but the encoding decides which one is used; the
    // other stays at the start of the body.
    BodyReader(std::string_view bytes, std::size_t body, long long headerLines, Encoding encoding)
        : encoding(encoding), size(bytes.size()), words(bytes, body, headerLines),
          cursor(bytes, body, encoding == Encoding::BigEndian) {}

    // False at the end of the data or on a value its type cannot hold.
    bool Value(const ScalarType& type, double& value) {
        if (encoding == Encoding::Ascii) {
            std::string_view word;
            if (!words.Next(word)) {
                return false;
            }
            if (type.isFloat) {
                return ParseDouble(word, value);
            }
            long long integer = 0;
            // Text can spell a number that the declared type cannot hold, such as 300 for a uchar.
            // Binary values need no such test, as their width limits them.
            if (!ParseInt(word, integer) || !FitsInteger(type, integer)) {
                return false;
            }
            value = static_cast<double>(integer);
            return true;
        }
        if (type.isFloat) {
            if (type.size == 4) {
                float f = 0.0f;
                if (!cursor.F32(f)) {
                    return false;
                }
                value = f;
                return true;
            }
            return cursor.F64(value);
        }
        std::uint64_t bits = 0;
        if (!cursor.Unsigned(type.size, bits)) {
            return false;
        }
        if (type.isSigned) {
            // Moves the value's sign bit up to bit 63, then shifts back so that the sign fills the
            // upper bits. For a one-byte 0xFF the shift is 56, and the result is -1 rather than
            // 255.
            const int shift = 64 - 8 * type.size;
            value = static_cast<double>(static_cast<std::int64_t>(bits << shift) >> shift);
        } else {
            value = static_cast<double>(bits);
        }
        return true;
    }

    // Whether count more values of at least minBytes each can still be in the data (binary;
    // ASCII values take at least two characters). Keeps a claimed count from sizing storage.
    bool CanHold(long long count, std::size_t minBytes) const {
        // In ASCII the last value needs no separator after it, hence the extra one: the 5
        // characters "1 2 3" allow 5 / 2 + 1 = 3 values. Dividing the remaining size, instead of
        // multiplying the count, keeps a huge count from overflowing.
        const std::size_t left = encoding == Encoding::Ascii ? AsciiLeft() : cursor.Left();
        const std::size_t each = encoding == Encoding::Ascii ? 2 : minBytes;
        return count >= 0 && each > 0 &&
               static_cast<unsigned long long>(count) <=
                   left / each + (encoding == Encoding::Ascii);
    }

    std::string Where() const {
        return encoding == Encoding::Ascii ? "line " + std::to_string(words.Line())
                                           : "byte " + std::to_string(cursor.Offset());
    }

private:
    // A signed 8-bit type takes -128 to 127, an unsigned one 0 to 255. The test for 63 bits or
    // more guards the shift, which would overflow a long long.
    static bool FitsInteger(const ScalarType& type, long long value) {
        const int bits = 8 * type.size;
        if (type.isSigned) {
            const long long limit = 1LL << (bits - 1);
            return value >= -limit && value < limit;
        }
        return value >= 0 && (bits >= 63 || value < (1LL << bits));
    }

    // From the start of the line whose words are being read.
    std::size_t AsciiLeft() const { return size - words.LineStart(); }

    Encoding encoding;
    std::size_t size;
    TextWords words;
    ByteCursor cursor;
};

// Lists are passed over even when the name matches, because callers use the index to fetch one
// plain value per record. With duplicate names the first plain one counts.
int IndexOf(const Element& element, const char* name) {
    for (std::size_t n = 0; n < element.properties.size(); ++n) {
        if (element.properties[n].name == name && !element.properties[n].IsList()) {
            return static_cast<int>(n);
        }
    }
    return -1;
}

double ColourScale(const ScalarType& type) {
    if (type.isFloat) {
        return 1.0;
    }
    // A signed type has one bit less for its magnitude: uint8 gives 2^8 - 1 = 255, int8 gives 2^7
    // - 1 = 127. Floating-point colours are divided by 1 and so keep their value.
    const int bits = 8 * type.size - (type.isSigned ? 1 : 0);
    return std::ldexp(1.0, bits) - 1.0;
}

// Serves one import, since Read uses up the body and moves the mesh faces out. The vertex and face
// elements are told apart by address, so elements must not be changed while Read runs.
class PlyReader {
public:
    PlyReader(std::string_view bytes, std::size_t body, long long headerLines, Encoding encoding,
              std::vector<Element> elements)
        : body(bytes, body, headerLines, encoding), elements(std::move(elements)) {}

    MeshImportResult Read() {
        const Element* vertexElement = nullptr;
        const Element* faceElement = nullptr;
        for (const Element& e : elements) {
            // The first element of each name is used. A later one of the same name is still read
            // through, but its values are dropped.
            vertexElement = e.name == "vertex" && vertexElement == nullptr ? &e : vertexElement;
            faceElement = e.name == "face" && faceElement == nullptr ? &e : faceElement;
        }
        if (vertexElement == nullptr || faceElement == nullptr) {
            return ImportFailure("the header declares no \"vertex\" and \"face\" elements");
        }
        layout.position[0] = IndexOf(*vertexElement, "x");
        layout.position[1] = IndexOf(*vertexElement, "y");
        layout.position[2] = IndexOf(*vertexElement, "z");
        if (layout.position[0] < 0 || layout.position[1] < 0 || layout.position[2] < 0) {
            return ImportFailure("the vertex element has no x, y and z");
        }
        const char* normalNames[3] = {"nx", "ny", "nz"};
        const char* colourNames[3] = {"red", "green", "blue"};
        for (int a = 0; a < 3; ++a) {
            layout.normal[a] = IndexOf(*vertexElement, normalNames[a]);
            layout.colour[a] = IndexOf(*vertexElement, colourNames[a]);
            if (layout.colour[a] >= 0) {
                layout.colourScale[a] = ColourScale(
                    vertexElement->properties[static_cast<std::size_t>(layout.colour[a])].type);
            }
        }
        // Normals and colours are each taken as a set of three; if one component is missing, the
        // other two are ignored.
        normals = layout.normal[0] >= 0 && layout.normal[1] >= 0 && layout.normal[2] >= 0;
        colours = layout.colour[0] >= 0 && layout.colour[1] >= 0 && layout.colour[2] >= 0;
        faceList = -1;
        // The loop does not stop at a match, so the last suitable list is the one used.
        for (std::size_t n = 0; n < faceElement->properties.size(); ++n) {
            const Property& p = faceElement->properties[n];
            if (p.IsList() && (p.name == "vertex_indices" || p.name == "vertex_index") &&
                !p.type.isFloat) {
                faceList = static_cast<int>(n);
            }
        }
        if (faceList < 0) {
            return ImportFailure("the face element has no integer list \"vertex_indices\"");
        }
        // Tested before the body is read, so that this count cannot make ReadElement reserve more
        // than the limit.
        if (vertexElement->count > kMaxImportVertices) {
            return ImportFailure("the " + std::to_string(vertexElement->count) +
                                 " vertices are more than this program imports");
        }
        // Elements that are not kept must be read as well: the body has no markers between
        // elements, so the start of the next is known only by consuming the one before.
        for (const Element& e : elements) {
            std::string problem;
            if (!ReadElement(e, &e == vertexElement, &e == faceElement, problem)) {
                return ImportFailure(body.Where() + ": " + problem);
            }
        }
        // This waits until every element is read, because a file may put its faces before its
        // vertices. It also refuses the -1 that ReadList stores for an index that does not fit an
        // int.
        for (std::size_t f = 0; f < faceCorners.size(); ++f) {
            for (const int index : faceCorners[f]) {
                if (index < 0 || index >= static_cast<long long>(mesh.positions.size())) {
                    return ImportFailure("a face names vertex " + std::to_string(index) +
                                         ", not one of the " +
                                         std::to_string(mesh.positions.size()) + " vertices");
                }
            }
        }
        mesh.faces = std::move(faceCorners);
        MeshImportResult result;
        BuildMeshTriangles(mesh, result);
        return result;
    }

private:
    // The least a binary record can take. A list adds only its count, since it may be empty: x, y
    // and z as floats need 12 bytes, a "list uchar int" needs 1.
    static std::size_t MinimumBytes(const Element& element) {
        std::size_t bytes = 0;
        for (const Property& p : element.properties) {
            bytes += p.IsList() ? p.countType.size : p.type.size;
        }
        return bytes;
    }

    bool ReadElement(const Element& element, bool isVertex, bool isFace, std::string& problem) {
        const std::size_t minBytes = MinimumBytes(element);
        if (minBytes == 0 && element.count > 0) {
            if (isVertex || isFace) {
                problem = "element \"" + element.name + "\" has no properties";
                return false;
            }
            // Records without properties take no bytes, so there is nothing to consume and no need
            // to loop over a count that could be huge.
            return true;
        }
        // Checked before storage is reserved and before the loop, so a count far beyond the file's
        // size is refused at once.
        if (!body.CanHold(element.count, minBytes)) {
            problem = "the " + std::to_string(element.count) + " \"" + element.name +
                      "\" records the header declares cannot fit in the rest of the file";
            return false;
        }
        if (isVertex) {
            mesh.positions.reserve(static_cast<std::size_t>(element.count));
        }
        // Has one slot per property, so the indices in layout apply to it directly. It is reused
        // for each record; the slots of list properties are not filled.
        std::vector<double> values(element.properties.size());
        std::vector<int> list;
        for (long long r = 0; r < element.count; ++r) {
            for (std::size_t n = 0; n < element.properties.size(); ++n) {
                const Property& p = element.properties[n];
                if (!p.IsList()) {
                    if (!body.Value(p.type, values[n])) {
                        problem = Missing(element, r, p);
                        return false;
                    }
                    continue;
                }
                // Other lists are still read, for their length varies and the next property begins
                // where they end, but their items are not stored.
                const bool keep = isFace && static_cast<int>(n) == faceList;
                if (!ReadList(p, keep, list)) {
                    problem = Missing(element, r, p);
                    return false;
                }
                if (keep && !AddFace(list, problem)) {
                    return false;
                }
            }
            // Waits for the whole record, as x, y and z may stand anywhere among the properties.
            if (isVertex && !AddVertex(values, problem)) {
                return false;
            }
        }
        return true;
    }

    static std::string Missing(const Element& element, long long record, const Property& p) {
        return "expected property \"" + p.name + "\" of " + element.name + " " +
               std::to_string(record) + " (the data ends or holds something else)";
    }

    // Returns false when the count or an item cannot be read, or when the count is negative or
    // more than the remaining data can hold. list is cleared first, so it holds this record's
    // items alone, and stays empty when keep is false.
    bool ReadList(const Property& p, bool keep, std::vector<int>& list) {
        double count = 0.0;
        if (!body.Value(p.countType, count) || count < 0.0 ||
            !body.CanHold(static_cast<long long>(count), static_cast<std::size_t>(p.type.size))) {
            return false;
        }
        list.clear();
        for (long long n = 0; n < static_cast<long long>(count); ++n) {
            double item = 0.0;
            if (!body.Value(p.type, item)) {
                return false;
            }
            if (keep) {
                // Converting a double outside the range of int is undefined in C++, so such an
                // item becomes -1: 3000000000 in a uint list ends up as -1, which Read later
                // refuses as an index.
                list.push_back(item >= -1.0 && item <= std::numeric_limits<int>::max()
                                   ? static_cast<int>(item)
                                   : -1);
            }
        }
        return true;
    }

    // An unusable coordinate ends the import, while a normal or colour component that is not
    // finite merely becomes 0. When normals and colours are present they grow in step with the
    // positions, so one index serves all three lists.
    bool AddVertex(const std::vector<double>& values, std::string& problem) {
        std::array<double, 3> p{};
        for (int a = 0; a < 3; ++a) {
            p[a] = values[static_cast<std::size_t>(layout.position[a])];
            if (!IsUsableCoordinate(p[a])) {
                problem = "vertex " + std::to_string(mesh.positions.size()) +
                          " has a coordinate that is not a finite number";
                return false;
            }
        }
        mesh.positions.push_back(p);
        if (normals) {
            std::array<double, 3> n{};
            for (int a = 0; a < 3; ++a) {
                const double value = values[static_cast<std::size_t>(layout.normal[a])];
                n[a] = std::isfinite(value) ? value : 0.0;
            }
            mesh.normals.push_back(n);
        }
        if (colours) {
            std::array<double, 3> c{};
            for (int a = 0; a < 3; ++a) {
                const double value = values[static_cast<std::size_t>(layout.colour[a])];
                // Brings integer colours to the range of floating-point ones: a uchar 255 becomes
                // 1.0 and 51 becomes 0.2.
                const double scaled = value / layout.colourScale[a];
                c[a] = std::isfinite(scaled) ? scaled : 0.0;
            }
            mesh.colours.push_back(c);
        }
        return true;
    }

    bool AddFace(const std::vector<int>& list, std::string& problem) {
        // Has to come before the limit test, where list.size() - 2 would wrap around for a shorter
        // list.
        if (list.size() < 3) {
            problem = "face " + std::to_string(faceCount) + " has fewer than three corners";
            return false;
        }
        if (static_cast<long long>(faceCorners.size() + list.size() - 2) > kMaxImportTriangles) {
            problem = "more triangles than this program imports";
            return false;
        }
        // The list 4 7 9 2 becomes the triangles 4 7 9 and 4 9 2. The indices are not yet checked
        // here.
        for (std::size_t c = 1; c + 1 < list.size(); ++c) {
            faceCorners.push_back({list[0], list[c], list[c + 1]});
        }
        // Counts polygons, not triangles, so that the message above gives the face's zero-based
        // number in the file: a quad adds two triangles but one face.
        ++faceCount;
        return true;
    }

    BodyReader body;
    std::vector<Element> elements;
    VertexLayout layout;
    bool normals = false;
    bool colours = false;
    int faceList = -1;
    IndexedMesh mesh;
    // Triangles wait here until their indices are checked, and are moved into the mesh only then.
    std::vector<std::array<int, 3>> faceCorners;
    long long faceCount = 0;
};

} // namespace

MeshImportResult ImportPly(std::istream& in) {
    std::string bytes;
    if (!ReadWholeStream(in, bytes)) {
        return ImportFailure("the file could not be read");
    }
    Encoding encoding = Encoding::Ascii;
    std::vector<Element> elements;
    std::size_t body = 0;
    long long headerLines = 0;
    const std::string problem = ReadHeader(bytes, encoding, elements, body, headerLines);
    if (!problem.empty()) {
        return ImportFailure(problem);
    }
    // The reader is given a view of bytes, which must stay alive until Read has returned.
    return PlyReader(bytes, body, headerLines, encoding, std::move(elements)).Read();
}

MeshImportResult ImportPlyFile(const std::string& path) {
    // Binary mode matters here: text mode on Windows translates line ends, which would corrupt a
    // binary body and shift its offsets.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return ImportFailure("the file cannot be opened");
    }
    return ImportPly(in);
}
