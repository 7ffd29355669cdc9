#include "core/model/mesh_report.h"

#include "core/model/float_text.h"
#include "core/model/mesh_array.h"
#include "core/model/mesh_crew.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>

namespace {

using Vec = std::array<float, 3>;
using Face = std::array<std::uint32_t, 3>;

constexpr std::uint32_t kNone = 0xFFFFFFFFu;

// Disjoint sets of vertices that threads join at once. A set's root is its smallest
// vertex: a root is only ever linked below a smaller one, with a compare-and-swap that
// fails when another thread linked it first, and every parent is smaller than its child.
// So the sets, and their roots, do not depend on the order of the joins.
class SharedSets {
public:
    SharedSets(std::size_t count, MeshCrew& crew) : parent(count), shared(crew.Threads() > 1) {
        crew.ForChunks(count, kMeshChunk, [this](std::size_t, std::size_t from, std::size_t to) {
            for (std::size_t v = from; v < to; ++v) {
                parent[v] = static_cast<std::uint32_t>(v);
            }
        });
    }
    std::uint32_t Find(std::uint32_t v) {
        for (;;) {
            const std::uint32_t up = Load(v);
            if (up == v) {
                return v;
            }
            // Halving the path: v skips to its grandparent, a root of the same set or below.
            const std::uint32_t upper = Load(up);
            if (upper != up && !shared) {
                parent[v] = upper;
            } else if (upper != up) {
                std::uint32_t seen = up;
                std::atomic_ref<std::uint32_t>(parent[v]).compare_exchange_weak(
                    seen, upper, std::memory_order_relaxed);
            }
            v = upper;
        }
    }
    void Join(std::uint32_t a, std::uint32_t b) {
        for (;;) {
            a = Find(a);
            b = Find(b);
            if (a == b) {
                return;
            }
            if (a < b) {
                std::swap(a, b);
            }
            if (!shared) {
                parent[a] = b;
                return;
            }
            std::uint32_t root = a;
            if (std::atomic_ref<std::uint32_t>(parent[a]).compare_exchange_strong(
                    root, b, std::memory_order_relaxed)) {
                return;
            }
        }
    }

private:
    std::uint32_t Load(std::uint32_t v) {
        return shared ? std::atomic_ref<std::uint32_t>(parent[v]).load(std::memory_order_relaxed)
                      : parent[v];
    }
    MeshArray<std::uint32_t> parent;
    bool shared; // other threads join at the same time
};

// What a run of faces or vertices adds to one piece.
struct PieceSums {
    std::uint32_t piece = 0;
    long long triangles = 0, vertices = 0, edges = 0;
    long long openEdges = 0, overusedEdges = 0, flippedEdges = 0;
    double volume = 0.0, area = 0.0;
};

// A chunk's sums, piece by piece in the order the chunk meets them (a piece met again
// after others gets a new entry unless it is among the last few). Chunks are then added
// up in order, so every piece's sums are the same whatever thread made each chunk.
class ChunkSums {
public:
    PieceSums& For(std::uint32_t piece) {
        const std::size_t look = std::min<std::size_t>(entries.size(), 4);
        for (std::size_t k = 0; k < look; ++k) {
            PieceSums& sums = entries[entries.size() - 1 - k];
            if (sums.piece == piece) {
                return sums;
            }
        }
        entries.push_back({});
        entries.back().piece = piece;
        return entries.back();
    }
    void AddTo(MeshPieceReport* pieces) const {
        for (const PieceSums& sums : entries) {
            MeshPieceReport& piece = pieces[sums.piece];
            piece.triangles += sums.triangles;
            piece.eulerCharacteristic += sums.vertices;
            piece.edges += sums.edges;
            piece.openEdges += sums.openEdges;
            piece.overusedEdges += sums.overusedEdges;
            piece.flippedEdges += sums.flippedEdges;
            piece.volume += sums.volume;
            piece.area += sums.area;
        }
    }

private:
    std::vector<PieceSums> entries;
};

void AddChunks(const std::vector<ChunkSums>& chunks, MeshPieceReport* pieces) {
    for (const ChunkSums& chunk : chunks) {
        chunk.AddTo(pieces);
    }
}

void Measure(const Vec& a, const Vec& b, const Vec& c, PieceSums& sums) {
    const double e1[3] = {static_cast<double>(b[0]) - a[0], static_cast<double>(b[1]) - a[1],
                          static_cast<double>(b[2]) - a[2]};
    const double e2[3] = {static_cast<double>(c[0]) - a[0], static_cast<double>(c[1]) - a[1],
                          static_cast<double>(c[2]) - a[2]};
    const double cross[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                             e1[0] * e2[1] - e1[1] * e2[0]};
    sums.area += 0.5 * std::sqrt(cross[0] * cross[0] + cross[1] * cross[1] + cross[2] * cross[2]);
    // The signed volume of the tetrahedron from the origin, a · (b × c) / 6.
    sums.volume += (a[0] * (static_cast<double>(b[1]) * c[2] - static_cast<double>(b[2]) * c[1]) +
                    a[1] * (static_cast<double>(b[2]) * c[0] - static_cast<double>(b[0]) * c[2]) +
                    a[2] * (static_cast<double>(b[0]) * c[1] - static_cast<double>(b[1]) * c[0])) /
                   6.0;
    ++sums.triangles;
}

// word + 1, returning word's old value; an atomic step when other threads add too.
std::uint32_t Increment(std::uint32_t& word, bool shared) {
    return shared ? std::atomic_ref<std::uint32_t>(word).fetch_add(1, std::memory_order_relaxed)
                  : word++;
}

// word = min(word, value).
void LowerTo(std::uint32_t& word, std::uint32_t value, bool shared) {
    if (!shared) {
        word = std::min(word, value);
        return;
    }
    std::atomic_ref<std::uint32_t> at(word);
    std::uint32_t seen = at.load(std::memory_order_relaxed);
    while (value < seen && !at.compare_exchange_weak(seen, value, std::memory_order_relaxed)) {
    }
}

// Sorts a vertex's few uses: an insertion sort, unless it is in very many faces.
template <typename Use> void SortUses(Use* first, Use* last) {
    if (last - first > 32) {
        std::sort(first, last);
        return;
    }
    for (Use* at = first + 1; at < last; ++at) {
        const Use use = *at;
        Use* to = at;
        for (; to != first && *(to - 1) > use; --to) {
            *to = *(to - 1);
        }
        *to = use;
    }
}

// Counts each piece's edges by how their uses pair up. Each directed use of an edge is
// filed under its smaller end (a counting sort, so the whole check takes time linear in
// the faces) as its larger end shifted left, the low bit set when it runs from the larger
// end; each vertex's few uses are then sorted, so the order threads filed them in does not
// matter. pieceOfVertex gives an edge's piece: the faces that share an edge share its ends.
// Use is a word wide enough for a vertex number and one bit more.
template <typename Use>
void CountEdges(const MeshFilePart& part, const MeshArray<std::uint32_t>& pieceOfVertex,
                MeshCrew& crew, MeshPieceReport* pieces) {
    const std::size_t vertexCount = part.positions.size();
    const std::size_t faceCount = part.faces.size();
    const bool shared = crew.Threads() > 1;
    MeshArray<std::uint32_t> start(vertexCount + 1);
    crew.ForChunks(vertexCount + 1, kMeshChunk, [&](std::size_t, std::size_t from, std::size_t to) {
        std::fill(start.begin() + static_cast<std::ptrdiff_t>(from),
                  start.begin() + static_cast<std::ptrdiff_t>(to), 0u);
    });
    crew.ForChunks(faceCount, kMeshChunk, [&](std::size_t, std::size_t from, std::size_t to) {
        for (std::size_t n = from; n < to; ++n) {
            const Face& f = part.faces[n];
            for (int k = 0; k < 3; ++k) {
                Increment(start[std::min(f[k], f[(k + 1) % 3]) + std::size_t{1}], shared);
            }
        }
    });
    for (std::size_t v = 0; v < vertexCount; ++v) {
        start[v + 1] += start[v];
    }
    MeshArray<Use> uses(3 * faceCount);
    {
        MeshArray<std::uint32_t> fill(vertexCount);
        crew.ForChunks(vertexCount, kMeshChunk, [&](std::size_t, std::size_t from, std::size_t to) {
            std::copy(start.begin() + static_cast<std::ptrdiff_t>(from),
                      start.begin() + static_cast<std::ptrdiff_t>(to),
                      fill.begin() + static_cast<std::ptrdiff_t>(from));
        });
        crew.ForChunks(faceCount, kMeshChunk, [&](std::size_t, std::size_t from, std::size_t to) {
            for (std::size_t n = from; n < to; ++n) {
                const Face& f = part.faces[n];
                for (int k = 0; k < 3; ++k) {
                    const std::uint32_t a = f[k], b = f[(k + 1) % 3];
                    const bool forward = a < b;
                    const std::uint32_t slot = Increment(fill[forward ? a : b], shared);
                    uses[slot] = static_cast<Use>(Use{forward ? b : a} << 1 | (forward ? 0u : 1u));
                }
            }
        });
    }
    std::vector<ChunkSums> sums(MeshCrew::Chunks(vertexCount, kMeshChunk));
    crew.ForChunks(vertexCount, kMeshChunk, [&](std::size_t c, std::size_t from, std::size_t to) {
        for (std::size_t v = from; v < to; ++v) {
            Use* const first = uses.data() + start[v];
            Use* const last = uses.data() + start[v + 1];
            if (first == last) {
                continue;
            }
            SortUses(first, last);
            PieceSums& piece = sums[c].For(pieceOfVertex[v]);
            for (Use* at = first; at != last;) {
                Use* end = at;
                long long backward = 0;
                while (end != last && (*end >> 1) == (*at >> 1)) {
                    backward += static_cast<long long>(*end & 1u);
                    ++end;
                }
                const long long count = end - at;
                ++piece.edges;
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
    });
    AddChunks(sums, pieces);
}

void ReportPart(const MeshFilePart& part, MeshCrew& crew, std::vector<MeshPieceReport>& out) {
    const std::size_t vertexCount = part.positions.size();
    const std::size_t faceCount = part.faces.size();
    const bool shared = crew.Threads() > 1;
    SharedSets sets(vertexCount, crew);
    crew.ForChunks(faceCount, kMeshChunk, [&](std::size_t, std::size_t from, std::size_t to) {
        for (std::size_t n = from; n < to; ++n) {
            sets.Join(part.faces[n][0], part.faces[n][1]);
            sets.Join(part.faces[n][1], part.faces[n][2]);
        }
    });
    // Pieces numbered in order of their first triangle: each root's first face, then the
    // roots that have one sorted by it.
    MeshArray<std::uint32_t> firstFace(vertexCount), rootOfFace(faceCount);
    crew.ForChunks(vertexCount, kMeshChunk, [&](std::size_t, std::size_t from, std::size_t to) {
        std::fill(firstFace.begin() + static_cast<std::ptrdiff_t>(from),
                  firstFace.begin() + static_cast<std::ptrdiff_t>(to), kNone);
    });
    crew.ForChunks(faceCount, kMeshChunk, [&](std::size_t, std::size_t from, std::size_t to) {
        std::uint32_t last = kNone;
        for (std::size_t n = from; n < to; ++n) {
            const std::uint32_t root = sets.Find(part.faces[n][0]);
            rootOfFace[n] = root;
            if (root == last) {
                continue; // an earlier face of this chunk has it already
            }
            last = root;
            LowerTo(firstFace[root], static_cast<std::uint32_t>(n), shared);
        }
    });
    std::vector<std::uint32_t> roots;
    for (std::size_t v = 0; v < vertexCount; ++v) {
        if (firstFace[v] != kNone) {
            roots.push_back(static_cast<std::uint32_t>(v));
        }
    }
    std::sort(roots.begin(), roots.end(), [&firstFace](std::uint32_t a, std::uint32_t b) {
        return firstFace[a] < firstFace[b];
    });
    // From here on a root's entry is its piece.
    MeshArray<std::uint32_t>& pieceOfRoot = firstFace;
    const std::size_t first = out.size();
    for (std::size_t p = 0; p < roots.size(); ++p) {
        pieceOfRoot[roots[p]] = static_cast<std::uint32_t>(p);
        out.push_back({});
        out.back().object = part.name;
    }
    MeshPieceReport* const pieces = out.data() + first;
    {
        std::vector<ChunkSums> sums(MeshCrew::Chunks(faceCount, kMeshChunk));
        crew.ForChunks(faceCount, kMeshChunk, [&](std::size_t c, std::size_t from, std::size_t to) {
            for (std::size_t n = from; n < to; ++n) {
                const Face& f = part.faces[n];
                Measure(part.positions[f[0]], part.positions[f[1]], part.positions[f[2]],
                        sums[c].For(pieceOfRoot[rootOfFace[n]]));
            }
        });
        AddChunks(sums, pieces);
    }
    // A vertex no face uses belongs to no piece (its set's root has no first face).
    MeshArray<std::uint32_t> pieceOfVertex(vertexCount);
    {
        std::vector<ChunkSums> sums(MeshCrew::Chunks(vertexCount, kMeshChunk));
        crew.ForChunks(vertexCount, kMeshChunk,
                       [&](std::size_t c, std::size_t from, std::size_t to) {
                           for (std::size_t v = from; v < to; ++v) {
                               const std::uint32_t piece =
                                   pieceOfRoot[sets.Find(static_cast<std::uint32_t>(v))];
                               pieceOfVertex[v] = piece;
                               if (piece != kNone) {
                                   ++sums[c].For(piece).vertices;
                               }
                           }
                       });
        AddChunks(sums, pieces);
    }
    if (vertexCount < (std::size_t{1} << 31)) {
        CountEdges<std::uint32_t>(part, pieceOfVertex, crew, pieces);
    } else {
        CountEdges<std::uint64_t>(part, pieceOfVertex, crew, pieces);
    }
    // eulerCharacteristic has gathered the vertices so far.
    for (std::size_t p = 0; p < roots.size(); ++p) {
        pieces[p].eulerCharacteristic += pieces[p].triangles - pieces[p].edges;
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

MeshExportReport ReportMesh(const std::vector<MeshFilePart>& parts, MeshCrew& crew) {
    MeshExportReport report;
    for (const MeshFilePart& part : parts) {
        ReportPart(part, crew, report.pieces);
    }
    return report;
}

MeshExportReport ReportMesh(const std::vector<MeshFilePart>& parts) {
    std::size_t faces = 0;
    for (const MeshFilePart& part : parts) {
        faces += part.faces.size();
    }
    MeshCrew crew(MeshCrew::ThreadsFor(faces));
    return ReportMesh(parts, crew);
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
