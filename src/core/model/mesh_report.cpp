#include "core/model/mesh_report.h"

#include "core/model/float_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace {

using Vec = std::array<float, 3>;

class DisjointSets {
public:
    explicit DisjointSets(std::size_t count) : parent(count) {
        std::iota(parent.begin(), parent.end(), std::uint32_t{0});
    }
    std::uint32_t Find(std::uint32_t v) {
        while (parent[v] != v) {
            parent[v] = parent[parent[v]];
            v = parent[v];
        }
        return v;
    }
    void Join(std::uint32_t a, std::uint32_t b) {
        a = Find(a);
        b = Find(b);
        if (a != b) {
            parent[std::max(a, b)] = std::min(a, b);
        }
    }

private:
    std::vector<std::uint32_t> parent;
};

// Counts each piece's edges by how their uses pair up. Each directed use of an edge is
// filed under its smaller end (a counting sort, so the whole check takes time linear in
// the faces) as its larger end shifted left, the low bit set when it runs from the larger
// end; each vertex's few uses are then sorted. pieceOfVertex gives an edge's piece: the
// faces that share an edge share its ends.
// Use is a word wide enough for a vertex number and one bit more.
template <typename Use>
void CountEdges(const MeshFilePart& part, const std::vector<std::int64_t>& pieceOfVertex,
                MeshPieceReport* pieces, std::vector<long long>& distinct) {
    const std::size_t vertexCount = part.positions.size();
    std::vector<std::uint32_t> start(vertexCount + 1, 0);
    for (const auto& f : part.faces) {
        for (int k = 0; k < 3; ++k) {
            ++start[std::min(f[k], f[(k + 1) % 3]) + std::size_t{1}];
        }
    }
    for (std::size_t v = 0; v < vertexCount; ++v) {
        start[v + 1] += start[v];
    }
    std::vector<Use> uses(3 * part.faces.size());
    {
        std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
        for (const auto& f : part.faces) {
            for (int k = 0; k < 3; ++k) {
                const std::uint32_t from = f[k], to = f[(k + 1) % 3];
                const bool forward = from < to;
                uses[fill[forward ? from : to]++] =
                    static_cast<Use>(Use{forward ? to : from} << 1 | (forward ? 0u : 1u));
            }
        }
    }
    for (std::size_t v = 0; v < vertexCount; ++v) {
        const auto first = uses.begin() + start[v], last = uses.begin() + start[v + 1];
        if (first == last) {
            continue;
        }
        // Mostly a handful: an insertion sort, unless a vertex is in very many faces.
        if (last - first > 32) {
            std::sort(first, last);
        } else {
            for (auto at = first + 1; at < last; ++at) {
                const Use use = *at;
                auto to = at;
                for (; to != first && *(to - 1) > use; --to) {
                    *to = *(to - 1);
                }
                *to = use;
            }
        }
        const auto p = static_cast<std::size_t>(pieceOfVertex[v]);
        MeshPieceReport& piece = pieces[p];
        for (auto at = first; at != last;) {
            auto end = at;
            long long backward = 0;
            while (end != last && (*end >> 1) == (*at >> 1)) {
                backward += static_cast<long long>(*end & 1u);
                ++end;
            }
            const long long count = end - at;
            ++distinct[p];
            if (count == 1) {
                ++piece.openEdges;
            } else if (count > 2) {
                ++piece.overusedEdges;
            } else if (backward != 1) {
                ++piece.flippedEdges;
            }
            at = end;
        }
    }
}

void ReportPart(const MeshFilePart& part, std::vector<MeshPieceReport>& out) {
    const std::size_t vertexCount = part.positions.size();
    DisjointSets sets(vertexCount);
    for (const auto& f : part.faces) {
        sets.Join(f[0], f[1]);
        sets.Join(f[1], f[2]);
    }
    // Pieces numbered in order of their first triangle.
    std::vector<std::int64_t> pieceOfRoot(vertexCount, -1);
    std::vector<std::uint32_t> pieceOfFace(part.faces.size());
    const std::size_t first = out.size();
    for (std::size_t n = 0; n < part.faces.size(); ++n) {
        const std::uint32_t root = sets.Find(part.faces[n][0]);
        if (pieceOfRoot[root] < 0) {
            pieceOfRoot[root] = static_cast<std::int64_t>(out.size() - first);
            out.push_back({});
            out.back().object = part.name;
        }
        pieceOfFace[n] = static_cast<std::uint32_t>(pieceOfRoot[root]);
    }
    const std::size_t pieceCount = out.size() - first;
    for (std::size_t n = 0; n < part.faces.size(); ++n) {
        MeshPieceReport& piece = out[first + pieceOfFace[n]];
        const auto& f = part.faces[n];
        const Vec& a = part.positions[f[0]];
        const Vec& b = part.positions[f[1]];
        const Vec& c = part.positions[f[2]];
        const double e1[3] = {static_cast<double>(b[0]) - a[0], static_cast<double>(b[1]) - a[1],
                              static_cast<double>(b[2]) - a[2]};
        const double e2[3] = {static_cast<double>(c[0]) - a[0], static_cast<double>(c[1]) - a[1],
                              static_cast<double>(c[2]) - a[2]};
        const double cross[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                                 e1[0] * e2[1] - e1[1] * e2[0]};
        piece.area +=
            0.5 * std::sqrt(cross[0] * cross[0] + cross[1] * cross[1] + cross[2] * cross[2]);
        // The signed volume of the tetrahedron from the origin, a · (b × c) / 6.
        piece.volume +=
            (a[0] * (static_cast<double>(b[1]) * c[2] - static_cast<double>(b[2]) * c[1]) +
             a[1] * (static_cast<double>(b[2]) * c[0] - static_cast<double>(b[0]) * c[2]) +
             a[2] * (static_cast<double>(b[0]) * c[1] - static_cast<double>(b[1]) * c[0])) /
            6.0;
        ++piece.triangles;
    }
    // A vertex no face uses belongs to no piece.
    std::vector<long long> vertices(pieceCount, 0);
    // In place: a vertex's entry changes only when it is not its set's root.
    std::vector<std::int64_t>& pieceOfVertex = pieceOfRoot;
    for (std::size_t v = 0; v < vertexCount; ++v) {
        const std::int64_t piece = pieceOfRoot[sets.Find(static_cast<std::uint32_t>(v))];
        pieceOfVertex[v] = piece;
        if (piece >= 0) {
            ++vertices[static_cast<std::size_t>(piece)];
        }
    }
    std::vector<long long> distinct(pieceCount, 0);
    if (vertexCount < (std::size_t{1} << 31)) {
        CountEdges<std::uint32_t>(part, pieceOfVertex, out.data() + first, distinct);
    } else {
        CountEdges<std::uint64_t>(part, pieceOfVertex, out.data() + first, distinct);
    }
    for (std::size_t p = 0; p < pieceCount; ++p) {
        MeshPieceReport& piece = out[first + p];
        piece.edges = distinct[p];
        piece.eulerCharacteristic = vertices[p] - distinct[p] + piece.triangles;
    }
}

// "1234567" as "1,234,567".
std::string Grouped(long long value) {
    const std::string digits = std::to_string(value < 0 ? -value : value);
    std::string out = value < 0 ? std::string(1, '-') : std::string();
    for (std::size_t d = 0; d < digits.size(); ++d) {
        if (d > 0 && (digits.size() - d) % 3 == 0) {
            out += ',';
        }
        out += digits[d];
    }
    return out;
}

} // namespace

long long MeshPieceReport::Genus() const {
    if (!Closed() || !ConsistentlyWound() || eulerCharacteristic % 2 != 0 ||
        eulerCharacteristic > 2) {
        return -1;
    }
    return (2 - eulerCharacteristic) / 2;
}

long long MeshExportReport::Triangles() const {
    long long sum = 0;
    for (const MeshPieceReport& piece : pieces) {
        sum += piece.triangles;
    }
    return sum;
}

bool MeshExportReport::AllSound() const {
    return std::all_of(pieces.begin(), pieces.end(), [](const MeshPieceReport& piece) {
        return piece.Closed() && piece.ConsistentlyWound();
    });
}

MeshExportReport ReportMesh(const std::vector<MeshFilePart>& parts) {
    MeshExportReport report;
    for (const MeshFilePart& part : parts) {
        ReportPart(part, report.pieces);
    }
    return report;
}

std::string PieceLine(const MeshPieceReport& piece, int number) {
    std::string line = piece.object + " piece " + std::to_string(number) + ": " +
                       Grouped(piece.triangles) + " triangles, ";
    const long long open = piece.openEdges + piece.overusedEdges;
    line += open == 0 ? "closed" : "open (" + Grouped(open) + " edges)";
    line += piece.ConsistentlyWound()
                ? ", consistently wound"
                : ", inconsistently wound (" + Grouped(piece.flippedEdges) + " edges)";
    const long long genus = piece.Genus();
    line += genus >= 0 ? ", genus " + std::to_string(genus)
                       : ", Euler characteristic " + std::to_string(piece.eulerCharacteristic);
    line += ", volume " + FormatGeneral(piece.volume, 4) + ", area " + FormatGeneral(piece.area, 4);
    return line;
}
