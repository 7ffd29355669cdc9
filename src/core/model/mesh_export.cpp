/*
 * Turns triangle lists into indexed meshes in file coordinates and writes them out as OBJ, STL,
 * PLY or OFF, handing GLB and 3MF to their own writers. An export part is first given numbered
 * vertices, either from its shared ids or by welding equal positions, and is then wound outward.
 * The finished parts are read-only from there on, so a report can be made from them while the file
 * is being written. One crew of threads, sized by the total triangle count, serves both stages.
 * The plain triangle text goes another way: it prints the source triangles untouched and builds
 * indexed parts just for the report.
 */
#include "core/model/mesh_export.h"

#include "core/model/glb_export.h"
#include "core/model/mesh_crew.h"
#include "core/model/mesh_out.h"
#include "core/model/mesh_report.h"
#include "core/model/mesh_weld.h"
#include "core/model/three_mf_export.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>

namespace {

using Vec = std::array<float, 3>;

using FilePart = MeshFilePart;

// Serves positions and normals alike, since a mirror in z acts the same on both: {1, 2, 3} becomes
// {1, 2, -3}. Applying it twice gives the input back.
Vec ToFile(const float v[3]) {
    return {v[0], v[1], -v[2]};
}

// Normalised cross product of b - a and c - a, so its direction follows the winding: swapping b
// and c negates it.
Vec FaceNormal(const Vec& a, const Vec& b, const Vec& c) {
    const double e1[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double e2[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const double n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                         e1[0] * e2[1] - e1[1] * e2[0]};
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // Written as a negated comparison so that a NaN length ends here too, along with triangles of
    // no area. Both give the zero vector instead of a division by zero.
    if (!(length > 0.0)) {
        return {0, 0, 0};
    }
    return {static_cast<float>(n[0] / length), static_cast<float>(n[1] / length),
            static_cast<float>(n[2] / length)};
}

// Six times the signed volume of the tetrahedron from the origin to a, b and c.
double SixVolume(const Vec& a, const Vec& b, const Vec& c) {
    // The triple product a . (b x c), widened to double before multiplying so that large
    // coordinates lose less when the terms cancel. The unit points on x, y and z, in that order,
    // give 1, a volume of 1/6; swapping two of them gives -1.
    return static_cast<double>(a[0]) *
               (static_cast<double>(b[1]) * c[2] - static_cast<double>(b[2]) * c[1]) +
           static_cast<double>(a[1]) *
               (static_cast<double>(b[2]) * c[0] - static_cast<double>(b[0]) * c[2]) +
           static_cast<double>(a[2]) *
               (static_cast<double>(b[0]) * c[1] - static_cast<double>(b[1]) * c[0]);
}

// Marks an id that has no number or first corner yet. Being the largest 32-bit value, it also
// loses to any real corner when SharedPart looks for the smallest.
constexpr std::uint32_t kNone = 0xFFFFFFFFu;

// The part's vertices as the tessellation shared them, numbered in order of first use as a
// weld numbers positions. On several threads, each id's first corner (3 n + v) is found
// first; each chunk of faces then knows how many vertices it brings, so every chunk
// numbers its own.
void SharedPartInOrder(const MeshExportPart& in, FilePart& part) {
    // Needs one id triple per triangle, which MakeMeshFilePart checks before coming here. With the
    // triples {5, 2, 7} and {2, 5, 9}, the ids 5, 2, 7 and 9 become 0, 1, 2 and 3, and the faces
    // {0, 1, 2} and {1, 0, 3}.
    const auto& ids = in.shared->Faces();
    MeshArray<std::uint32_t> numberOfId(in.shared->IdCount(), kNone);
    part.faces.resize(in.count);
    // The id count is an upper bound: an id that no triangle uses gets no vertex.
    part.positions.reserve(numberOfId.size());
    part.normals.reserve(numberOfId.size());
    if (in.colours != nullptr) {
        part.colours.reserve(numberOfId.size());
    }
    for (std::size_t n = 0; n < in.count; ++n) {
        for (std::size_t v = 0; v < 3; ++v) {
            // A reference, so that the number given below lands in the table and later corners
            // with this id find it. Those corners add nothing: the normal and colour of the first
            // one stand for the vertex.
            std::uint32_t& number = numberOfId[ids[n][v]];
            if (number == kNone) {
                number = static_cast<std::uint32_t>(part.positions.size());
                part.positions.push_back(ToFile(in.triangles[n].positions[v]));
                part.normals.push_back(ToFile(in.triangles[n].normals[v]));
                if (in.colours != nullptr) {
                    part.colours.push_back(in.colours[3 * n + v]);
                }
            }
            part.faces[n][v] = number;
        }
    }
}

// The same numbering on several threads.
void SharedPart(const MeshExportPart& in, MeshCrew& crew, FilePart& part) {
    // One thread gains nothing from the extra passes below, and the single walk gives the same
    // numbering.
    if (crew.Threads() == 1) {
        SharedPartInOrder(in, part);
        return;
    }
    const auto& ids = in.shared->Faces();
    const std::size_t idCount = in.shared->IdCount();
    // The first array must hold kNone throughout before corners compete for it. The second needs
    // no fill, because it is read just for ids that some corner uses, and those have been written
    // by then.
    MeshArray<std::uint32_t> first(idCount), numberOfId(idCount);
    crew.ForChunks(idCount, kMeshChunk, [&first](std::size_t, std::size_t from, std::size_t to) {
        std::fill(first.begin() + static_cast<std::ptrdiff_t>(from),
                  first.begin() + static_cast<std::ptrdiff_t>(to), kNone);
    });
    crew.ForChunks(in.count, kMeshChunk, [&](std::size_t, std::size_t from, std::size_t to) {
        for (std::size_t n = from; n < to; ++n) {
            for (std::uint32_t v = 0; v < 3; ++v) {
                const auto corner = static_cast<std::uint32_t>(3 * n + v);
                // Triangles in different chunks can share an id, so the smallest corner is kept by
                // an atomic minimum. A failed exchange reloads seen, and the loop ends once this
                // corner is stored or a smaller one is there. Relaxed order is enough because no
                // other data is published through the value; the later passes rely on ForChunks
                // having finished this one.
                std::atomic_ref<std::uint32_t> at(first[ids[n][v]]);
                std::uint32_t seen = at.load(std::memory_order_relaxed);
                while (corner < seen &&
                       !at.compare_exchange_weak(seen, corner, std::memory_order_relaxed)) {
                }
            }
        }
    });
    const std::size_t chunks = MeshCrew::Chunks(in.count, kMeshChunk);
    // One slot more than there are chunks, so that the last entry ends up as the vertex total. It
    // is also valid for zero chunks, where the total is 0.
    std::vector<std::uint32_t> base(chunks + 1, 0);
    crew.ForChunks(in.count, kMeshChunk, [&](std::size_t c, std::size_t from, std::size_t to) {
        std::uint32_t news = 0;
        for (std::size_t n = from; n < to; ++n) {
            for (std::uint32_t v = 0; v < 3; ++v) {
                // Exactly one corner matches for each id in use, so the chunk counts add up to the
                // number of vertices with nothing counted twice.
                news += first[ids[n][v]] == static_cast<std::uint32_t>(3 * n + v) ? 1 : 0;
            }
        }
        // Stored one place further on, so that the running sum leaves in base[c] the count of all
        // chunks before c. Each chunk writes its own slot, so no lock is needed.
        base[c + 1] = news;
    });
    // Counts of 5, 3 and 4 turn base from 0, 5, 3, 4 into 0, 5, 8, 12: chunk 1 then numbers its
    // vertices 5 to 7, and the part has 12.
    for (std::size_t c = 0; c < chunks; ++c) {
        base[c + 1] += base[c];
    }
    // Sized in full before the next pass, since the threads write by index into ranges that do not
    // overlap and must not make the arrays grow.
    part.positions.resize(base[chunks]);
    part.normals.resize(base[chunks]);
    if (in.colours != nullptr) {
        part.colours.resize(base[chunks]);
    }
    part.faces.resize(in.count);
    // This pass must split the faces exactly as the counting pass did, or the bases would not fit.
    // Walking the corners in the same order within a chunk makes the numbers equal those of the
    // single-threaded walk.
    crew.ForChunks(in.count, kMeshChunk, [&](std::size_t c, std::size_t from, std::size_t to) {
        std::uint32_t number = base[c];
        for (std::size_t n = from; n < to; ++n) {
            for (std::uint32_t v = 0; v < 3; ++v) {
                const std::uint32_t id = ids[n][v];
                if (first[id] != static_cast<std::uint32_t>(3 * n + v)) {
                    continue;
                }
                numberOfId[id] = number;
                part.positions[number] = ToFile(in.triangles[n].positions[v]);
                part.normals[number] = ToFile(in.triangles[n].normals[v]);
                if (in.colours != nullptr) {
                    part.colours[number] = in.colours[3 * n + v];
                }
                ++number;
            }
        }
    });
    // Faces wait for a pass of their own because a corner's id may first occur in another chunk,
    // whose number might not be written yet during the pass above.
    crew.ForChunks(in.count, kMeshChunk, [&](std::size_t, std::size_t from, std::size_t to) {
        for (std::size_t n = from; n < to; ++n) {
            for (int v = 0; v < 3; ++v) {
                part.faces[n][v] = numberOfId[ids[n][v]];
            }
        }
    });
}

// Equal positions as one vertex, for triangles that come without shared vertices.
void WeldedPart(const MeshExportPart& in, FilePart& part) {
    // Runs on the calling thread alone, as every lookup depends on the positions met before it.
    PositionWeld weld;
    weld.Reserve(in.count);
    part.faces.reserve(in.count);
    for (std::size_t n = 0; n < in.count; ++n) {
        std::array<std::uint32_t, 3> face;
        for (int v = 0; v < 3; ++v) {
            const Vec p = ToFile(in.triangles[n].positions[v]);
            face[v] = weld.IndexOf(p.data());
            // The weld hands out indices in order of first use, so an index equal to the number of
            // normals so far means a new position. One normal, and one colour if there are any, is
            // then added, which keeps these arrays in step with the weld's positions. Equal
            // positions with different normals still become one vertex with the first normal.
            if (face[v] == part.normals.size()) {
                part.normals.push_back(ToFile(in.triangles[n].normals[v]));
                if (in.colours != nullptr) {
                    part.colours.push_back(in.colours[3 * n + static_cast<std::size_t>(v)]);
                }
            }
        }
        part.faces.push_back(face);
    }
    // Copied at the end, when the weld's list is complete and has one entry per normal.
    part.positions.assign(weld.Positions().begin(), weld.Positions().end());
}

// The sum of term(face) over every face, chunk by chunk in order.
template <typename Term> double SumOverFaces(const FilePart& part, MeshCrew& crew, Term term) {
    // Floating-point sums depend on the order of adding. Keeping one sum per chunk and adding them
    // in chunk order makes the result independent of which thread finishes first. A part without
    // faces gives 0.
    std::vector<double> sums(MeshCrew::Chunks(part.faces.size(), kMeshChunk), 0.0);
    crew.ForChunks(part.faces.size(), kMeshChunk,
                   [&](std::size_t c, std::size_t from, std::size_t to) {
                       double sum = 0.0;
                       for (std::size_t n = from; n < to; ++n) {
                           sum += term(part.faces[n]);
                       }
                       sums[c] = sum;
                   });
    double sum = 0.0;
    for (const double s : sums) {
        sum += s;
    }
    return sum;
}

// Negating z turns the handedness, so the order kept from the model reads the other way
// round in the file; a part is turned over when it then encloses a negative volume.
void TurnOutward(FilePart& part, MeshCrew& crew) {
    // Signed volumes against the origin cancel outside a closed surface, so their sum does not
    // depend on where the part lies. For an open part it does, and the sign is then just a
    // convention.
    const double volume = SumOverFaces(part, crew, [&part](const std::array<std::uint32_t, 3>& f) {
        return SixVolume(part.positions[f[0]], part.positions[f[1]], part.positions[f[2]]);
    });
    // Exchanging two corners reverses a face, and doing it to all of them flips the sign of the
    // volume. A sum of exactly zero, as for an empty part, leaves the winding alone.
    if (volume < 0.0) {
        crew.ForChunks(part.faces.size(), kMeshChunk,
                       [&part](std::size_t, std::size_t from, std::size_t to) {
                           for (std::size_t n = from; n < to; ++n) {
                               std::swap(part.faces[n][1], part.faces[n][2]);
                           }
                       });
    }
    // Vertex normals point the way the faces now do (a field's gradient points out of its
    // surface, but a mirrored lattice gives normals that point in).
    const double agreement =
        SumOverFaces(part, crew, [&part](const std::array<std::uint32_t, 3>& f) {
            // Must come after the faces were turned, since this normal follows their winding.
            // Faces count equally whatever their area, and one of no area adds nothing.
            const Vec n =
                FaceNormal(part.positions[f[0]], part.positions[f[1]], part.positions[f[2]]);
            double sum = 0.0;
            for (int a = 0; a < 3; ++a) {
                // The normal at the face's first corner stands for the face; a vertex normal
                // against the face makes the term negative.
                sum += static_cast<double>(n[a]) * part.normals[f[0]][a];
            }
            return sum;
        });
    // The normals are flipped all together or not at all, so a few that disagree with their faces
    // do not change the outcome.
    if (agreement < 0.0) {
        crew.ForChunks(part.normals.size(), kMeshChunk,
                       [&part](std::size_t, std::size_t from, std::size_t to) {
                           for (std::size_t v = from; v < to; ++v) {
                               for (float& c : part.normals[v]) {
                                   c = -c;
                               }
                           }
                       });
    }
}

} // namespace

MeshFilePart MakeMeshFilePart(const MeshExportPart& in, MeshCrew& crew) {
    FilePart part;
    part.name = in.name;
    // Corners are counted in 32 bits.
    if (in.shared != nullptr && in.shared->Faces().size() == in.count &&
        in.count < std::size_t{kNone} / 3) {
        // The shared vertices are used when their list matches the triangles one to one. The limit
        // on the count keeps the largest corner number, 3 * (count - 1) + 2, below kNone, so a
        // corner can never be mistaken for the marker.
        SharedPart(in, crew, part);
    } else {
        WeldedPart(in, part);
    }
    // Comes after either way of numbering, as it needs the finished positions, normals and faces.
    TurnOutward(part, crew);
    return part;
}

// For callers with a single part and no crew: the threads are chosen from its triangle count and
// last for this call.
MeshFilePart MakeMeshFilePart(const MeshExportPart& in) {
    MeshCrew crew(MeshCrew::ThreadsFor(in.count));
    return MakeMeshFilePart(in, crew);
}

namespace {

// Lines of text a chunk: each a few dozen bytes.
constexpr std::size_t kLineChunk = 16384;
// Binary items a chunk.
constexpr std::size_t kItemChunk = 16384;

// One line of three numbers; the prefix carries its own trailing space, and OFF passes an empty
// one.
void PutVec(MeshOut& text, const char* prefix, const Vec& v) {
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
    // Colours are empty or one per position, so this test picks the same branch for every vertex
    // of a part.
    if (v < part.colours.size()) {
        return part.colours[v];
    }
    // The default is packed as 0xRRGGBB, with red in the highest of the three bytes.
    return {static_cast<float>((kDefaultFieldColour >> 16) & 0xFF) / 255.0f,
            static_cast<float>((kDefaultFieldColour >> 8) & 0xFF) / 255.0f,
            static_cast<float>(kDefaultFieldColour & 0xFF) / 255.0f};
}

// Rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128, and 1 gives 255.5, which is cut to 255.
// The range is tested before the cast because converting an out-of-range float to an integer is
// undefined; NaN fails the first test and gives 0.
unsigned Byte(float unit) {
    const float v = unit * 255.0f + 0.5f;
    return v >= 0.0f ? (v <= 255.0f ? static_cast<unsigned>(v) : 255u) : 0u;
}

bool WriteObj(std::FILE* out, const std::vector<FilePart>& parts, const std::string& title,
              MeshCrew& crew) {
    // Decided once for the whole file, so that vertex lines have the same number of values in
    // every part.
    const bool colours = AnyColours(parts);
    MeshOut text(out);
    text << "# " << title << "\n";
    std::uint32_t base = 1; // OBJ indices count from 1, across the whole file
    for (const FilePart& part : parts) {
        text << "o " << part.name << "\n";
        text.Items(part.positions.size(), kLineChunk, 48, crew,
                   [&part, colours](std::size_t v, MeshOut& into) {
                       const Vec& p = part.positions[v];
                       if (colours) {
                           const Vec c = ColourOf(part, v);
                           into << "v " << p[0] << ' ' << p[1] << ' ' << p[2] << ' ' << c[0] << ' '
                                << c[1] << ' ' << c[2] << '\n';
                       } else {
                           PutVec(into, "v ", p);
                       }
                   });
        text.Items(part.normals.size(), kLineChunk, 40, crew,
                   [&part](std::size_t v, MeshOut& into) { PutVec(into, "vn ", part.normals[v]); });
        text.Items(part.faces.size(), kLineChunk, 48, crew,
                   [&part, base](std::size_t n, MeshOut& into) {
                       into << 'f';
                       for (std::uint32_t v : part.faces[n]) {
                           // The form is position//normal, with the texture index between the
                           // slashes left out. One number serves for both because a part has as
                           // many normals as positions: after a first part of 8 vertices, vertex 0
                           // of the second is written 9//9.
                           into << ' ' << base + v << "//" << base + v;
                       }
                       into << '\n';
                   });
        // Moves on only after the part's faces are written, as their lines use the base of their
        // own part.
        base += static_cast<std::uint32_t>(part.positions.size());
    }
    return text.Flush();
}

bool WriteOff(std::FILE* out, const std::vector<FilePart>& parts, MeshCrew& crew) {
    // The header states the totals, so they are summed before anything is written.
    std::size_t vertices = 0, faces = 0;
    for (const FilePart& part : parts) {
        vertices += part.positions.size();
        faces += part.faces.size();
    }
    MeshOut text(out);
    text << "OFF\n" << vertices << " " << faces << " 0\n";
    for (const FilePart& part : parts) {
        text.Items(part.positions.size(), kLineChunk, 32, crew,
                   [&part](std::size_t v, MeshOut& into) { PutVec(into, "", part.positions[v]); });
    }
    // OFF lists all vertices before the first face, hence the second walk over the parts. Indices
    // count from 0 here, and base adds up the vertices of the parts before.
    std::uint32_t base = 0;
    for (const FilePart& part : parts) {
        text.Items(
            part.faces.size(), kLineChunk, 24, crew, [&part, base](std::size_t n, MeshOut& into) {
                const auto& f = part.faces[n];
                into << "3 " << base + f[0] << ' ' << base + f[1] << ' ' << base + f[2] << '\n';
            });
        base += static_cast<std::uint32_t>(part.positions.size());
    }
    return text.Flush();
}

// Binary STL: an 80-byte header, a little-endian facet count, then per facet its unit
// normal from the winding, three vertices and a zero attribute word.
bool WriteStl(std::FILE* out, const std::vector<FilePart>& parts, const std::string& title,
              MeshCrew& crew) {
    std::uint32_t facets = 0;
    for (const FilePart& part : parts) {
        facets += static_cast<std::uint32_t>(part.faces.size());
    }
    MeshOut bytes(out);
    // Cut or padded with spaces to exactly 80 bytes, since readers find the facet count by its
    // offset.
    std::string header = title.substr(0, 80);
    header.resize(80, ' ');
    bytes << header;
    bytes.U32(facets);
    bytes.Spill();
    for (const FilePart& part : parts) {
        // A facet takes 50 bytes: twelve floats make 48, and the attribute word 2. STL has no
        // shared vertices, so the corners are looked up and written out again for every face.
        bytes.Items(part.faces.size(), kItemChunk, 50, crew, [&part](std::size_t n, MeshOut& into) {
            const auto& f = part.faces[n];
            const Vec& a = part.positions[f[0]];
            const Vec& b = part.positions[f[1]];
            const Vec& c = part.positions[f[2]];
            // Taken from the final winding and not from the vertex normals, so the two always
            // agree; a facet without area gets 0 0 0.
            for (float x : FaceNormal(a, b, c)) {
                into.F32(x);
            }
            for (const Vec* p : {&a, &b, &c}) {
                for (float x : *p) {
                    into.F32(x);
                }
            }
            into.U8(0);
            into.U8(0);
            into.Spill();
        });
    }
    return bytes.Flush();
}

bool WritePly(std::FILE* out, const std::vector<FilePart>& parts, const std::string& title,
              MeshCrew& crew) {
    // Rules both the header's colour properties and the bytes after each vertex, which must match
    // or a reader would lose its place in the data.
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
    MeshOut bytes(out);
    bytes << header;
    for (const FilePart& part : parts) {
        // The values follow the order in which the header declares them. A vertex takes 24 bytes
        // for its six floats, and 27 with the three colour bytes.
        bytes.Items(part.positions.size(), kItemChunk, 27, crew,
                    [&part, colours](std::size_t v, MeshOut& into) {
                        for (float x : part.positions[v]) {
                            into.F32(x);
                        }
                        for (float x : part.normals[v]) {
                            into.F32(x);
                        }
                        if (colours) {
                            for (float c : ColourOf(part, v)) {
                                into.U8(Byte(c));
                            }
                        }
                        into.Spill();
                    });
    }
    std::uint32_t base = 0;
    for (const FilePart& part : parts) {
        bytes.Items(part.faces.size(), kItemChunk, 13, crew,
                    [&part, base](std::size_t n, MeshOut& into) {
                        // The list's length as one byte, then three 4-byte indices: 13 bytes a
                        // face.
                        into.U8(3);
                        for (std::uint32_t v : part.faces[n]) {
                            into.U32(base + v);
                        }
                        into.Spill();
                    });
        base += static_cast<std::uint32_t>(part.positions.size());
    }
    return bytes.Flush();
}

} // namespace

std::vector<std::array<float, 3>> MeshExportColours(const FastObjectSet& set) {
    std::vector<std::array<float, 3>> corners;
    // An empty result stands for no colours. It has to reach MeshExportPart as a null pointer,
    // because any other pointer is read for three entries per triangle.
    if (!set.HasVertexColours() && set.UniformColour() == kDefaultFieldColour) {
        return corners;
    }
    // Widened before multiplying, so that the product is not limited to the range of int.
    corners.reserve(3 * static_cast<std::size_t>(set.Count()));
    for (int n = 0; n < set.Count(); ++n) {
        for (std::uint32_t rgb : set.ColoursAt(n).rgb) {
            // Unpacks 0xRRGGBB: 0xFF8000 becomes 1, about 0.502, and 0.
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
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // which a plain char can hold.
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    static const std::pair<const char*, MeshExportFormat> kNames[] = {
        {"obj", MeshExportFormat::Obj}, {"stl", MeshExportFormat::Stl},
        {"ply", MeshExportFormat::Ply}, {"off", MeshExportFormat::Off},
        {"glb", MeshExportFormat::Glb}, {"3mf", MeshExportFormat::ThreeMf}};
    for (const auto& [text, value] : kNames) {
        // The whole name must match, so a leading dot is refused. On failure format keeps the
        // value it had.
        if (lower == text) {
            format = value;
            return true;
        }
    }
    return false;
}

// The inverse of MeshExportFormatFromName; a new format needs its text in both.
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
    // Reached just for a value outside the enumeration.
    return "";
}

namespace {

// Adds up the triangles of all parts, the measure from which the number of threads is chosen.
std::size_t FaceCount(const std::vector<MeshExportPart>& parts) {
    std::size_t count = 0;
    for (const MeshExportPart& part : parts) {
        count += part.count;
    }
    return count;
}

// Builds the parts one after another in the given order, with the crew's threads sharing the work
// inside each part.
std::vector<FilePart> FileParts(const std::vector<MeshExportPart>& parts, MeshCrew& crew) {
    std::vector<FilePart> fileParts;
    for (const MeshExportPart& part : parts) {
        fileParts.push_back(MakeMeshFilePart(part, crew));
    }
    return fileParts;
}

} // namespace

namespace {

// Picks the writer and passes its success on. OFF gets no title, and the GLB writer gets no crew.
bool WriteFileParts(std::FILE* out, const std::vector<FilePart>& fileParts, MeshExportFormat format,
                    const std::string& title, MeshCrew& crew) {
    switch (format) {
    case MeshExportFormat::Obj:
        return WriteObj(out, fileParts, title, crew);
    case MeshExportFormat::Stl:
        return WriteStl(out, fileParts, title, crew);
    case MeshExportFormat::Ply:
        return WritePly(out, fileParts, title, crew);
    case MeshExportFormat::Off:
        return WriteOff(out, fileParts, crew);
    case MeshExportFormat::Glb:
        return WriteGlb(out, fileParts, title);
    case MeshExportFormat::ThreeMf:
        return WriteThreeMf(out, fileParts, title, crew);
    }
    return false;
}

// write() while the parts are reported: on several threads, the report runs on a thread
// (and crew) of its own, for the writing thread mostly waits for the file and its crew for
// the writing thread. One thread reports first, then writes.
bool WriteAndReport(const std::vector<FilePart>& fileParts, MeshCrew& crew,
                    MeshExportReport* report, const std::function<bool()>& write) {
    if (report == nullptr) {
        // Without a report no thread is started, and the crew is left to the writer.
        return write();
    }
    // Set by the reporting thread and read here after join, which orders the two accesses.
    std::exception_ptr failure;
    std::thread reporter;
    if (crew.Threads() > 1) {
        try {
            reporter = std::thread([&fileParts, report, &failure, threads = crew.Threads()] {
                try {
                    // A crew of its own, because the other one is busy with the writing at the
                    // same time.
                    MeshCrew own(threads);
                    *report = ReportMesh(fileParts, own);
                } catch (...) {
                    // An exception that leaves a thread's function ends the program, so it is
                    // carried over to the calling thread.
                    failure = std::current_exception();
                }
            });
        } catch (const std::system_error&) {
            // No thread to spare: the report comes first.
        }
    }
    // True with a single thread and also when starting one failed. In this order an exception from
    // the report means that nothing is written.
    if (!reporter.joinable()) {
        *report = ReportMesh(fileParts, crew);
        return write();
    }
    bool written = false;
    try {
        written = write();
    } catch (...) {
        // Joined before the exception goes on: destroying a running std::thread ends the program,
        // and the thread still uses fileParts and failure. The writer's exception then takes
        // precedence over one from the report.
        reporter.join();
        throw;
    }
    reporter.join();
    // By now the file has been written, so a failed report is raised even after a successful
    // write.
    if (failure) {
        std::rethrow_exception(failure);
    }
    return written;
}

} // namespace

// Converts every part before writing the first byte, since formats such as PLY need the totals up
// front. The writing lambda captures by reference, which holds because it runs before this
// function returns.
bool WriteMeshFile(std::FILE* out, const std::vector<MeshExportPart>& parts,
                   MeshExportFormat format, const std::string& title, MeshExportReport* report) {
    MeshCrew crew(MeshCrew::ThreadsFor(FaceCount(parts)));
    const std::vector<FilePart> fileParts = FileParts(parts, crew);
    return WriteAndReport(fileParts, crew, report,
                          [&] { return WriteFileParts(out, fileParts, format, title, crew); });
}

// The result points into the set and at the colours without owning them, so both must outlive it.
MeshExportPart MeshExportPartOf(std::string name, const FastObjectSet& set,
                                const std::array<float, 3>* colours) {
    MeshExportPart part;
    part.name = std::move(name);
    part.count = static_cast<std::size_t>(set.Count());
    // The first triangle is asked for only when there is one. The others are reached by indexing
    // from it.
    part.triangles = part.count > 0 ? &set.At(0) : nullptr;
    part.colours = colours;
    part.shared = set.Shared();
    return part;
}

bool WriteTriangleText(std::FILE* out, const std::vector<MeshExportPart>& parts,
                       MeshExportReport* report) {
    MeshCrew crew(MeshCrew::ThreadsFor(FaceCount(parts)));
    // Converted parts serve the report alone; without one this work is skipped.
    const std::vector<FilePart> fileParts =
        report != nullptr ? FileParts(parts, crew) : std::vector<FilePart>();
    return WriteAndReport(fileParts, crew, report, [&] {
        MeshOut text(out);
        for (const MeshExportPart& part : parts) {
            text.Items(part.count, kLineChunk, 200, crew, [&part](std::size_t n, MeshOut& into) {
                // Reads nine position floats and the nine normal floats after them as one run, so
                // LTriangle must keep the two arrays in that order with no gap between them.
                const float* values = &part.triangles[n].positions[0][0];
                for (int k = 0; k < 18; ++k) {
                    // Separators go between values, so a line has no trailing space.
                    if (k > 0) {
                        into << ' ';
                    }
                    into.General9(values[k]);
                }
                into << '\n';
            });
        }
        return text.Flush();
    });
}
