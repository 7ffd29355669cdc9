/*
 * Turns the text of an OBJ stream into triangles. The stream is read whole into a string, then
 * ObjReader takes it statement by statement, appending to its lists of positions, colours, normals
 * and triangle corners. Face corners are resolved against the lists as they stand when the face is
 * met, so statements must be handled in file order. A malformed statement ends the import with its
 * line number. Once the text is used up, Build turns the lists into an IndexedMesh and hands it to
 * BuildMeshTriangles.
 */
#include "core/model/obj_import.h"

#include "core/model/float_text.h"
#include "core/model/mesh_source.h"

#include <cstdint>
#include <fstream>
#include <unordered_map>

namespace {

using Vec = std::array<double, 3>;

// One face corner: indices from 0 into the positions and the normals (-1: none).
struct Corner {
    int position = -1;
    int normal = -1;
};

// What a left-out statement is called in the note.
const char* LeftOutKind(std::string_view keyword) {
    // Several keywords share one text, and Statement compares these texts, so a file with both "o"
    // and "g" gets a single entry in the note.
    if (keyword == "o" || keyword == "g") {
        return "object and group names";
    }
    if (keyword == "s") {
        return "smoothing groups";
    }
    if (keyword == "usemtl" || keyword == "mtllib") {
        return "materials";
    }
    if (keyword == "l" || keyword == "p") {
        return "lines and points";
    }
    if (keyword == "vp" || keyword == "cstype" || keyword == "deg" || keyword == "bmat" ||
        keyword == "step" || keyword == "curv" || keyword == "curv2" || keyword == "surf" ||
        keyword == "parm" || keyword == "trim" || keyword == "hole" || keyword == "scrv" ||
        keyword == "sp" || keyword == "end" || keyword == "con") {
        return "curves and surfaces";
    }
    return "other statements";
}

// Serves one import: Read uses up the lines and Build moves lists out of the reader, so a second
// Read has nothing to work on.
class ObjReader {
public:
    explicit ObjReader(std::string_view text) : lines(text) {}

    MeshImportResult Read() {
        std::string statement;
        long long lineNumber = 0;
        while (NextStatement(statement, lineNumber)) {
            // The words are views into statement, which the next NextStatement call clears, so
            // nothing may keep them beyond this round.
            const std::vector<std::string_view> words = SplitWords(statement);
            if (words.empty()) {
                continue;
            }
            std::string problem;
            if (!Statement(words, problem)) {
                return ImportFailureAt(lineNumber, problem);
            }
        }
        if (faces.empty()) {
            return ImportFailure(positions.empty() ? "the file holds no vertices and no faces"
                                                   : "the file holds no faces");
        }
        return Build();
    }

private:
    // A statement without its comment, backslash-continued lines joined; lineNumber is
    // that of its first line.
    bool NextStatement(std::string& statement, long long& lineNumber) {
        std::string_view line;
        statement.clear();
        bool first = true;
        while (lines.Next(line)) {
            if (first) {
                lineNumber = lines.Number();
                first = false;
            }
            // The cut comes before the backslash test, so a comment ends the statement even when
            // its line closes with a backslash. Lines joined earlier are kept.
            const std::size_t hash = line.find('#');
            if (hash != std::string_view::npos) {
                line = line.substr(0, hash);
                statement.append(line);
                return true;
            }
            if (!line.empty() && line.back() == '\\') {
                statement.append(line.substr(0, line.size() - 1));
                // The space keeps the words of the two lines apart: without it "f 1 2\" and "3 4"
                // would join into "f 1 23 4".
                statement.push_back(' ');
                continue;
            }
            statement.append(line);
            return true;
        }
        // Reached when the text runs out. If a line was read, it ended in a backslash and what was
        // gathered still counts as a statement; otherwise the input is used up.
        return !first;
    }

    bool Statement(const std::vector<std::string_view>& words, std::string& problem) {
        const std::string_view keyword = words[0];
        if (keyword == "v") {
            return Vertex(words, problem);
        }
        if (keyword == "vn") {
            Vec n{};
            if (words.size() < 4 || !Numbers(words, 1, n)) {
                problem = "a normal \"vn\" needs three finite numbers";
                return false;
            }
            normals.push_back(n);
            return true;
        }
        if (keyword == "vt") {
            // The values are not parsed; Face checks texture indices against this count and then
            // drops them.
            ++textureCount;
            return true;
        }
        if (keyword == "f" || keyword == "fo") {
            return Face(words, problem);
        }
        const std::string kind = LeftOutKind(keyword);
        for (const std::string& known : leftOut) {
            if (known == kind) {
                return true;
            }
        }
        leftOut.push_back(kind);
        return true;
    }

    // Needs words[first + 2] to exist, so callers test the word count beforehand. On failure out
    // may be partly written.
    static bool Numbers(const std::vector<std::string_view>& words, std::size_t first, Vec& out) {
        for (std::size_t axis = 0; axis < 3; ++axis) {
            if (!ParseDouble(words[first + axis], out[axis]) || !IsUsableCoordinate(out[axis])) {
                return false;
            }
        }
        return true;
    }

    bool Vertex(const std::vector<std::string_view>& words, std::string& problem) {
        Vec p{};
        if (words.size() < 4 || !Numbers(words, 1, p)) {
            problem = "a vertex \"v\" needs three finite numbers";
            return false;
        }
        if (static_cast<long long>(positions.size()) >= kMaxImportVertices) {
            problem = "more vertices than this program imports";
            return false;
        }
        positions.push_back(p);
        // "v x y z r g b" (and "v x y z w r g b" is not a form anyone writes).
        Vec colour{};
        // A colour that does not parse is no error; the vertex goes without. The colour list then
        // ends up shorter than the positions, and Build drops colour for the whole mesh.
        if ((words.size() == 7 || words.size() == 8) && Numbers(words, 4, colour)) {
            colours.push_back(colour);
        }
        return true;
    }

    // Resolves one index of a face corner: from 1, or negative counting back; -1 when absent.
    static bool Resolve(std::string_view text, std::size_t defined, int& index) {
        if (text.empty()) {
            index = -1;
            return true;
        }
        long long value = 0;
        if (!ParseInt(text, value) || value == 0) {
            return false;
        }
        const long long count = static_cast<long long>(defined);
        // With 10 elements defined, 1 gives 0, 10 gives 9, -1 gives 9 and -10 gives 0; 11 and -11
        // fall outside and are refused.
        const long long resolved = value > 0 ? value - 1 : count + value;
        if (resolved < 0 || resolved >= count) {
            return false;
        }
        index = static_cast<int>(resolved);
        return true;
    }

    bool Face(const std::vector<std::string_view>& words, std::string& problem) {
        if (words.size() < 4) {
            problem = "a face needs at least three corners";
            return false;
        }
        std::vector<Corner> corners;
        for (std::size_t w = 1; w < words.size(); ++w) {
            const std::string_view word = words[w];
            const std::size_t slash1 = word.find('/');
            const std::size_t slash2 =
                slash1 == std::string_view::npos ? slash1 : word.find('/', slash1 + 1);
            const std::string_view v = word.substr(0, slash1);
            // "5/2" has no second slash, so the length asked for is huge and substr stops at the
            // end of the word, giving "2". In "5//3" the length is 2 - 1 - 1 = 0, so vt is empty
            // and counts as absent.
            const std::string_view vt = slash1 == std::string_view::npos
                                            ? std::string_view()
                                            : word.substr(slash1 + 1, slash2 - slash1 - 1);
            const std::string_view vn =
                slash2 == std::string_view::npos ? std::string_view() : word.substr(slash2 + 1);
            Corner corner;
            int texture = -1;
            // Resolve accepts empty text as absent, which suits vt and vn; a corner must name a
            // vertex, hence the separate test.
            if (v.empty() || !Resolve(v, positions.size(), corner.position)) {
                problem = "the corner \"" + std::string(word) + "\" names no vertex of the " +
                          std::to_string(positions.size()) + " defined so far";
                return false;
            }
            if (!Resolve(vt, textureCount, texture) ||
                !Resolve(vn, normals.size(), corner.normal)) {
                problem = "the corner \"" + std::string(word) +
                          "\" names a texture coordinate or normal that is not defined";
                return false;
            }
            corners.push_back(corner);
        }
        // n corners make n - 2 triangles. The word count test above ensures at least three
        // corners, so the unsigned subtraction cannot wrap.
        if (static_cast<long long>(faces.size() + corners.size() - 2) > kMaxImportTriangles) {
            problem = "more triangles than this program imports";
            return false;
        }
        // Corners A B C D become the triangles A B C and A C D, which keeps the direction the
        // polygon runs in.
        for (std::size_t c = 1; c + 1 < corners.size(); ++c) {
            faces.push_back({corners[0], corners[c], corners[c + 1]});
        }
        return true;
    }

    MeshImportResult Build() {
        bool allNormals = true;
        for (const auto& face : faces) {
            for (const Corner& c : face) {
                allNormals = allNormals && c.normal >= 0;
            }
        }
        // A vertex adds at most one colour, so equal sizes mean that every vertex has one and that
        // both lists share their indices. This must be worked out before positions is moved from.
        const bool coloured = colours.size() == positions.size();
        IndexedMesh mesh;
        if (!allNormals) {
            // Vertices keep their file indices here, so those that no face names stay in the mesh;
            // the other branch takes over only those in use.
            mesh.positions = std::move(positions);
            if (coloured) {
                mesh.colours = std::move(colours);
            }
            for (const auto& face : faces) {
                mesh.faces.push_back({face[0].position, face[1].position, face[2].position});
            }
        } else {
            // A vertex for each pair of position and normal that a corner names.
            std::unordered_map<std::uint64_t, int> vertexOf;
            for (const auto& face : faces) {
                std::array<int, 3> f{};
                for (int k = 0; k < 3; ++k) {
                    // The position fills the upper 32 bits and the normal the lower, so distinct
                    // pairs get distinct keys: position 2 with normal 5 gives 2 * 2^32 + 5.
                    // Neither index is negative here, because allNormals holds.
                    const std::uint64_t key = (static_cast<std::uint64_t>(face[k].position) << 32) |
                                              static_cast<std::uint32_t>(face[k].normal);
                    // emplace leaves an existing entry alone, so a repeated pair gets its earlier
                    // vertex. A new pair is given the current size of mesh.positions, the slot
                    // that the push below then fills.
                    auto [it, inserted] =
                        vertexOf.emplace(key, static_cast<int>(mesh.positions.size()));
                    if (inserted) {
                        mesh.positions.push_back(positions[face[k].position]);
                        mesh.normals.push_back(normals[face[k].normal]);
                        if (coloured) {
                            mesh.colours.push_back(colours[face[k].position]);
                        }
                    }
                    f[k] = it->second;
                }
                mesh.faces.push_back(f);
            }
        }
        MeshImportResult result;
        if (!leftOut.empty()) {
            result.message = "left out: ";
            for (std::size_t n = 0; n < leftOut.size(); ++n) {
                result.message += (n == 0 ? "" : n + 1 == leftOut.size() ? " and " : ", ");
                result.message += leftOut[n];
            }
        }
        BuildMeshTriangles(mesh, result);
        return result;
    }

    TextLines lines;
    std::vector<Vec> positions;
    std::vector<Vec> colours;
    std::vector<Vec> normals;
    std::size_t textureCount = 0;
    std::vector<std::array<Corner, 3>> faces;
    std::vector<std::string> leftOut;
};

} // namespace

MeshImportResult ImportObj(std::istream& in) {
    std::string bytes;
    if (!ReadWholeStream(in, bytes)) {
        return ImportFailure("the file could not be read");
    }
    // The reader is given a view of bytes, which must stay alive and unchanged until Read has
    // returned.
    return ObjReader(bytes).Read();
}

MeshImportResult ImportObjFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return ImportFailure("the file cannot be opened");
    }
    return ImportObj(in);
}
