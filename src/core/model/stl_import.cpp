/*
 * Reads a whole STL stream into memory, decides from its size and content whether it is binary or
 * ASCII, and turns its facets into an indexed mesh. Both readers pass their corners through
 * AddFacet, which shares equal positions, and end in Finish, which has the triangles built. The
 * first problem ends the import with a message, so a damaged file gives no partial mesh.
 */
#include "core/model/stl_import.h"

#include "core/model/float_text.h"
#include "core/model/mesh_source.h"
#include "core/model/mesh_weld.h"

#include <cctype>
#include <fstream>

namespace {

constexpr std::size_t kHeaderBytes = 84;
constexpr std::size_t kFacetBytes = 50;

// Only word is lowered, so keyword must be given in lower case. The cast keeps bytes above 127
// from reaching tolower as negative values, which is undefined.
bool SameWord(std::string_view word, std::string_view keyword) {
    if (word.size() != keyword.size()) {
        return false;
    }
    for (std::size_t n = 0; n < word.size(); ++n) {
        if (std::tolower(static_cast<unsigned char>(word[n])) != keyword[n]) {
            return false;
        }
    }
    return true;
}

// Text that starts with "solid" and holds no NUL byte (a binary STL's zero attribute words
// and coordinates put one in nearly every facet).
bool LooksLikeAscii(std::string_view bytes) {
    if (bytes.find('\0') != std::string_view::npos) {
        return false;
    }
    std::size_t at = 0;
    while (at < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[at]))) {
        ++at;
    }
    return bytes.size() - at >= 5 && SameWord(bytes.substr(at, 5), "solid");
}

// Welds a facet's corners into mesh (positions as floats, as a model keeps them).
void AddFacet(const float corners[3][3], PositionWeld& weld, IndexedMesh& mesh) {
    // weld and mesh must be the same pair for a whole import: a position is added to the mesh just
    // when the weld has grown, so the two lists stay in step and the weld's index is valid in
    // both. Two facets with a common edge bring six corners but leave four positions.
    std::array<int, 3> face{};
    for (int k = 0; k < 3; ++k) {
        const std::size_t before = weld.Positions().size();
        face[k] = static_cast<int>(weld.IndexOf(corners[k]));
        if (weld.Positions().size() != before) {
            mesh.positions.push_back({corners[k][0], corners[k][1], corners[k][2]});
        }
    }
    mesh.faces.push_back(face);
}

MeshImportResult Finish(IndexedMesh& mesh) {
    MeshImportResult result;
    BuildMeshTriangles(mesh, result);
    return result;
}

MeshImportResult ReadBinary(std::string_view bytes) {
    if (bytes.size() < kHeaderBytes) {
        return ImportFailureAtByte(bytes.size(),
                                   "the file ends inside the 84-byte header of a binary STL");
    }
    ByteCursor cursor(bytes, 80, false);
    std::uint64_t facets = 0;
    cursor.Unsigned(4, facets);
    // The sum is done in 64 bits: the largest 32-bit count times 50 is about 215 billion, which
    // would overflow 32 bits.
    const std::uint64_t needed = kHeaderBytes + facets * kFacetBytes;
    if (bytes.size() < needed) {
        // The message counts facets from 1. A file of 234 bytes whose header counts 10 facets
        // holds (234 - 84) / 50 = 3 whole ones, so it is said to end inside facet 4 of the 10.
        const std::uint64_t whole = (bytes.size() - kHeaderBytes) / kFacetBytes;
        return ImportFailureAtByte(
            bytes.size(), "the file ends inside facet " + std::to_string(whole + 1) + " of the " +
                              std::to_string(facets) + " its header counts (a binary STL of " +
                              std::to_string(facets) + " facets is " + std::to_string(needed) +
                              " bytes, this file " + std::to_string(bytes.size()) + ")");
    }
    if (facets == 0) {
        return ImportFailure("the binary STL holds no facets");
    }
    if (facets > static_cast<std::uint64_t>(kMaxImportTriangles)) {
        return ImportFailureAtByte(80, "the " + std::to_string(facets) +
                                           " facets are more than this program imports");
    }
    IndexedMesh mesh;
    // The count comes from the file, so memory is reserved only after it has been held against the
    // file's size and the import limit.
    mesh.faces.reserve(facets);
    PositionWeld weld;
    // The results of the cursor's reads are not looked at, because the size check above has shown
    // that all the counted facets are there.
    for (std::uint64_t f = 0; f < facets; ++f) {
        const std::size_t start = cursor.Offset();
        cursor.Skip(12); // the normal
        float corners[3][3];
        for (auto& corner : corners) {
            for (float& value : corner) {
                cursor.F32(value);
                if (!IsUsableCoordinate(value)) {
                    return ImportFailureAtByte(start, "facet " + std::to_string(f + 1) +
                                                          " has a coordinate that is not a "
                                                          "finite number");
                }
            }
        }
        // The attribute word; if it were not skipped, the next facet would be read two bytes too
        // early.
        cursor.Skip(2);
        AddFacet(corners, weld, mesh);
    }
    return Finish(mesh);
}

MeshImportResult ReadAscii(std::string_view text) {
    TextWords words(text);
    IndexedMesh mesh;
    PositionWeld weld;
    std::string_view word;
    bool inSolid = false;
    long long facets = 0;
    // Overwrites word, which the main loop shares, and is also false at the end of the text, so a
    // file cut inside a facet fails at the keyword it lacks.
    auto expect = [&](std::string_view keyword) {
        return words.Next(word) && SameWord(word, keyword);
    };
    while (words.Next(word)) {
        if (!inSolid) {
            if (!SameWord(word, "solid")) {
                return ImportFailureAt(words.Line(), "expected \"solid\"");
            }
            // The rest of the line is the solid's name, which may itself contain words such as
            // "facet".
            words.SkipLine();
            inSolid = true;
            continue;
        }
        if (SameWord(word, "endsolid")) {
            words.SkipLine();
            inSolid = false;
            continue;
        }
        if (!SameWord(word, "facet")) {
            return ImportFailureAt(words.Line(), "expected \"facet\" or \"endsolid\", not \"" +
                                                     std::string(word.substr(0, 40)) + "\"");
        }
        if (!expect("normal")) {
            return ImportFailureAt(words.Line(), "expected \"normal\" after \"facet\"");
        }
        // The numbers are dropped, but they must be there, or the words after them would be taken
        // wrongly.
        for (int n = 0; n < 3; ++n) {
            double value = 0.0;
            if (!words.Next(word) || !ParseDouble(word, value)) {
                return ImportFailureAt(words.Line(), "a facet normal needs three numbers");
            }
        }
        if (!expect("outer") || !expect("loop")) {
            return ImportFailureAt(words.Line(), "expected \"outer loop\"");
        }
        float corners[3][3];
        for (auto& corner : corners) {
            if (!expect("vertex")) {
                return ImportFailureAt(words.Line(), "expected \"vertex\" (a facet has three)");
            }
            for (float& value : corner) {
                double number = 0.0;
                if (!words.Next(word) || !ParseDouble(word, number) ||
                    !IsUsableCoordinate(number)) {
                    return ImportFailureAt(words.Line(), "a vertex needs three finite numbers");
                }
                // Rounding to float comes before welding, so 0.1 and 0.10000000001 become the same
                // coordinate.
                value = static_cast<float>(number);
            }
        }
        if (!expect("endloop")) {
            return ImportFailureAt(words.Line(), "expected \"endloop\" after three vertices");
        }
        if (!expect("endfacet")) {
            return ImportFailureAt(words.Line(), "expected \"endfacet\"");
        }
        // ASCII states no count in advance, so the limit is checked facet by facet, before the
        // mesh grows, over all solids together.
        if (++facets > kMaxImportTriangles) {
            return ImportFailureAt(words.Line(), "more facets than this program imports");
        }
        AddFacet(corners, weld, mesh);
    }
    if (inSolid) {
        return ImportFailureAt(words.Line(), "the file ends before \"endsolid\"");
    }
    // "solid a" followed by "endsolid a" is well formed but leaves nothing to build.
    if (mesh.faces.empty()) {
        return ImportFailure("the ASCII STL holds no facets");
    }
    return Finish(mesh);
}

} // namespace

MeshImportResult ImportStl(std::istream& in) {
    std::string bytes;
    if (!ReadWholeStream(in, bytes)) {
        return ImportFailure("the file could not be read");
    }
    if (bytes.empty()) {
        return ImportFailure("the file is empty");
    }
    if (bytes.size() >= kHeaderBytes) {
        ByteCursor cursor(bytes, 80, false);
        std::uint64_t facets = 0;
        cursor.Unsigned(4, facets);
        // Twelve facets make 84 + 12 * 50 = 684 bytes. Text does not match by chance: four blanks
        // at byte 80 would read as 538976288 facets, a file of about 27 GB.
        if (bytes.size() == kHeaderBytes + facets * kFacetBytes) {
            return ReadBinary(bytes);
        }
    }
    // Binary files with extra or missing bytes also get here; a NUL byte sends them to ReadBinary
    // even if their header starts with "solid".
    return LooksLikeAscii(bytes) ? ReadAscii(bytes) : ReadBinary(bytes);
}

MeshImportResult ImportStlFile(const std::string& path) {
    // Text mode would change line ends on Windows, and with them the byte count that tells binary
    // from ASCII.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return ImportFailure("the file cannot be opened");
    }
    return ImportStl(in);
}
