/*
 * Reads an ASCII OFF stream into an IndexedMesh and hands that to BuildMeshTriangles. OffLines
 * feeds words line by line to ReadHeader, then to the vertex loop, then to the face loop, and the
 * order matters: the header fixes how many numbers a vertex needs and how many lines each loop
 * reads, and its vertex count bounds the indices in the faces. The first problem in the text ends
 * the import, and the failure carries the number of the line last read, if there was one.
 */
#include "core/model/off_import.h"

#include "core/model/float_text.h"

#include <fstream>
#include <istream>

namespace {

struct OffHeader {
    bool normals = false;
    long long vertexCount = 0;
    long long faceCount = 0;
};

// Lines without comments, blank ones skipped, numbered as in the file.
class OffLines {
public:
    explicit OffLines(std::istream& in) : in(in) {}
    // The words are views rather than copies, so use them before the next call, which overwrites
    // line. False means that no line with words is left.
    bool Next(std::vector<std::string_view>& words) {
        while (std::getline(in, line)) {
            ++number;
            const std::size_t hash = line.find('#');
            if (hash != std::string::npos) {
                line.erase(hash);
            }
            words = SplitWords(line);
            if (!words.empty()) {
                return true;
            }
        }
        return false;
    }
    // Counts blank and comment lines too, so it matches what an editor shows; 0 until a line has
    // been read.
    long long Number() const { return number; }

private:
    // Borrowed: the stream must outlive this reader.
    std::istream& in;
    std::string line;
    long long number = 0;
};

// Empty on success, else the reason.
std::string ReadHeader(OffLines& lines, OffHeader& header) {
    std::vector<std::string_view> words;
    if (!lines.Next(words)) {
        return "the file is empty";
    }
    const std::string_view kind = words[0];
    long long number = 0;
    if (ParseInt(kind, number)) {
        // The keyword may be left out: the file starts with its counts.
    } else if (kind == "OFF" || kind == "COFF" || kind == "NOFF" || kind == "CNOFF") {
        header.normals = kind.find('N') != std::string_view::npos;
    } else if (kind.size() >= 3 && kind.substr(kind.size() - 3) == "OFF") {
        // Reached by a kind such as 4OFF or STOFF, which ends in OFF but has another vertex
        // layout, so it is refused rather than misread.
        return "the OFF variant \"" + std::string(kind) +
               "\" is not supported (OFF, COFF, NOFF and CNOFF are)";
    } else {
        return "not an OFF file (it does not start with \"OFF\")";
    }
    // Drops the keyword but keeps a leading count: "OFF 8 6 12" and "8 6 12" both leave 8, 6, 12,
    // while "OFF" alone leaves nothing and the counts come from the next line.
    if (!ParseInt(kind, number)) {
        words.erase(words.begin());
    }
    if (!words.empty() && words[0] == "BINARY") {
        return "binary OFF files are not supported";
    }
    if (words.empty() && !lines.Next(words)) {
        return "the file ends before the vertex and face counts";
    }
    if (words.size() < 2 || !ParseInt(words[0], header.vertexCount) ||
        !ParseInt(words[1], header.faceCount) || header.vertexCount < 0 || header.faceCount < 0) {
        return "expected the vertex, face and edge counts";
    }
    // Faces can be held against the triangle limit already here, since each face yields at least
    // one triangle.
    if (header.vertexCount > kMaxImportVertices || header.faceCount > kMaxImportTriangles) {
        return "the counts " + std::string(words[0]) + " and " + std::string(words[1]) +
               " are more than this program imports";
    }
    return {};
}

// Reads three words from first on without checking that they exist; the caller must have compared
// the word count.
bool ReadPoint(const std::vector<std::string_view>& words, std::size_t first,
               std::array<double, 3>& point) {
    for (int axis = 0; axis < 3; ++axis) {
        if (!ParseDouble(words[first + axis], point[axis]) || !IsUsableCoordinate(point[axis])) {
            return false;
        }
    }
    return true;
}

} // namespace

MeshImportResult ImportOff(std::istream& in) {
    OffLines lines(in);
    OffHeader header;
    const std::string headerError = ReadHeader(lines, header);
    if (!headerError.empty()) {
        // The number is 0 only when not even one line could be read, so there is no line to name.
        return lines.Number() == 0 ? ImportFailure(headerError)
                                   : ImportFailureAt(lines.Number(), headerError);
    }
    IndexedMesh mesh;
    std::vector<std::string_view> words;
    const std::size_t numbersPerVertex = header.normals ? 6 : 3;
    // Storage grows with the lines actually read, never with the counts alone.
    for (long long v = 0; v < header.vertexCount; ++v) {
        if (!lines.Next(words)) {
            return ImportFailureAt(lines.Number(), "the file ends after " + std::to_string(v) +
                                                       " of " + std::to_string(header.vertexCount) +
                                                       " vertices");
        }
        std::array<double, 3> position{}, normal{};
        // The size test must come first, because ReadPoint indexes the words unchecked. Words
        // beyond the needed three or six, such as colours, are ignored.
        if (words.size() < numbersPerVertex || !ReadPoint(words, 0, position) ||
            (header.normals && !ReadPoint(words, 3, normal))) {
            return ImportFailureAt(lines.Number(),
                                   header.normals ? "expected a vertex of six finite numbers"
                                                  : "expected a vertex of three finite numbers");
        }
        mesh.positions.push_back(position);
        if (header.normals) {
            mesh.normals.push_back(normal);
        }
    }
    for (long long f = 0; f < header.faceCount; ++f) {
        if (!lines.Next(words)) {
            return ImportFailureAt(lines.Number(), "the file ends after " + std::to_string(f) +
                                                       " of " + std::to_string(header.faceCount) +
                                                       " faces");
        }
        long long corners = 0;
        if (!ParseInt(words[0], corners) || corners < 3) {
            return ImportFailureAt(lines.Number(), "a face needs a corner count of at least 3");
        }
        // The count itself takes one word: "3 0 1 2" has four words and passes with 3 <= 3. Later
        // words are ignored. This also keeps the loop below within words.
        if (corners > static_cast<long long>(words.size()) - 1) {
            return ImportFailureAt(lines.Number(),
                                   "the face has fewer indices than its corner count");
        }
        std::vector<int> indices;
        for (long long c = 0; c < corners; ++c) {
            long long index = -1;
            if (!ParseInt(words[c + 1], index) || index < 0 || index >= header.vertexCount) {
                return ImportFailureAt(lines.Number(),
                                       "vertex index \"" + std::string(words[c + 1]) +
                                           "\" is not one of the " +
                                           std::to_string(header.vertexCount) + " vertices");
            }
            indices.push_back(static_cast<int>(index));
        }
        // A face of n corners gives n - 2 triangles, so the total can pass the limit even when the
        // face count did not; it is tested before the triangles are added.
        if (static_cast<long long>(mesh.faces.size()) + corners - 2 > kMaxImportTriangles) {
            return ImportFailureAt(lines.Number(), "more triangles than this program imports");
        }
        // Corners 4 5 6 7 give the triangles (4, 5, 6) and (4, 6, 7).
        for (std::size_t c = 1; c + 1 < indices.size(); ++c) {
            mesh.faces.push_back({indices[0], indices[c], indices[c + 1]});
        }
    }
    if (in.bad()) {
        return ImportFailure("the file could not be read");
    }
    // Lines after the last declared face are not read.
    MeshImportResult result;
    BuildMeshTriangles(mesh, result);
    return result;
}

MeshImportResult ImportOffFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return ImportFailure("the file cannot be opened");
    }
    return ImportOff(in);
}
