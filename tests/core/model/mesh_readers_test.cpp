// OBJ, STL and PLY import: the cube fixtures in every form give the OFF cube's triangles,
// files written by Export Mesh come back with the same triangles and volume, and
// malformed files are refused with the line or byte where they go wrong.

#include "core/model/blob.h"
#include "core/model/mesh_closure.h"
#include "core/model/mesh_export.h"
#include "core/model/mesh_import.h"
#include "core/model/obj_import.h"
#include "core/model/off_import.h"
#include "core/model/ply_import.h"
#include "core/model/stl_import.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

using Import = MeshImportResult (*)(std::istream&);

// Binary mode keeps CR, LF and zero bytes as they are, which the byte positions in the tests
// depend on. A file that cannot be opened gives an empty string.
std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(PEBBLE_TEST_DATA_DIR "/mesh/") + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The reader comes in as a function pointer, so one table of cases can drive all three formats
// from memory.
MeshImportResult FromBytes(Import import, const std::string& bytes) {
    std::istringstream in(bytes);
    return import(in);
}

// In model coordinates; positive for a closed surface wound as the polygonizer winds it.
double ModelVolume(const MeshTriangles& triangles) {
    double sum = 0.0;
    // Each triangle adds a · (b × c), six times the signed volume of the tetrahedron it forms with
    // the origin. On a closed surface the parts outside cancel, so the place of the origin does
    // not matter.
    for (const LTriangle& t : triangles) {
        const float* a = t.positions[0];
        const float* b = t.positions[1];
        const float* c = t.positions[2];
        // The floats are widened first, so that the products and their cancelling sums are worked
        // out in double.
        const double ax = a[0], ay = a[1], az = a[2], bx = b[0], by = b[1], bz = b[2], cx = c[0],
                     cy = c[1], cz = c[2];
        sum += ax * (by * cz - bz * cy) + ay * (bz * cx - bx * cz) + az * (bx * cy - by * cx);
    }
    return sum / 6.0;
}

TEST(MeshReaders, EveryFormOfTheCubeGivesTheOffCubesTriangles) {
    const MeshImportResult off = ImportOffFile(PEBBLE_TEST_DATA_DIR "/mesh/cube.off");
    // The OFF cube is the yardstick for the rest of the test, so nothing is compared unless it was
    // read in full.
    ASSERT_TRUE(off.ok) << off.message;
    ASSERT_EQ(off.triangles.size(), 12u);
    for (const char* name :
         {"cube_quads.obj", "cube_ascii.stl", "cube_binary.stl", "cube_ascii.ply", "cube_be.ply"}) {
        SCOPED_TRACE(name);
        // Only a path is given here, so the choice of reader is tested along with the readers
        // themselves.
        const MeshImportResult r =
            ImportMeshFile(std::string(PEBBLE_TEST_DATA_DIR "/mesh/") + name);
        ASSERT_TRUE(r.ok) << r.message;
        // ASSERT, because the loop below indexes twelve triangles.
        ASSERT_EQ(r.triangles.size(), 12u);
        // Triangle n is compared with triangle n, so each format must keep the order of the faces
        // and split a quad along the same diagonal.
        for (std::size_t n = 0; n < 12; ++n) {
            // The three corners of three floats are walked as nine numbers in a row. Positions
            // must match exactly, while normals may differ by rounding.
            for (int k = 0; k < 9; ++k) {
                EXPECT_EQ((&r.triangles[n].positions[0][0])[k],
                          (&off.triangles[n].positions[0][0])[k]);
                EXPECT_NEAR((&r.triangles[n].normals[0][0])[k],
                            (&off.triangles[n].normals[0][0])[k], 1e-6f);
            }
        }
        // Closure shows that corners shared by neighbouring faces still coincide after reading.
        EXPECT_TRUE(CheckClosure(r.triangles.data(), r.triangles.size()).Closed());
    }
}

TEST(MeshReaders, ObjNotesTheGroupsAndMaterialsItLeavesOut) {
    const MeshImportResult r = FromBytes(&ImportObj, Fixture("cube_quads.obj"));
    ASSERT_TRUE(r.ok);
    // A successful import can carry a message too: here it names what was left out, so ok and an
    // empty message are separate matters.
    EXPECT_NE(r.message.find("materials"), std::string::npos) << r.message;
    EXPECT_NE(r.message.find("group"), std::string::npos) << r.message;
    EXPECT_NE(r.message.find("smoothing"), std::string::npos) << r.message;
    const MeshImportResult plain = FromBytes(&ImportObj, "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    ASSERT_TRUE(plain.ok);
    // With nothing left out there is nothing to tell, and the message stays empty.
    EXPECT_EQ(plain.message, "");
}

TEST(MeshReaders, VertexColoursFollowTheCornersOfEachTriangle) {
    // Vertices 0, 3, 2 of the first quad are red, yellow and blue.
    const MeshImportResult ply = FromBytes(&ImportPly, Fixture("cube_ascii.ply"));
    ASSERT_TRUE(ply.ok) << ply.message;
    // Colours are kept per corner, not per vertex: 12 triangles of 3 corners make 36.
    ASSERT_EQ(ply.colours.size(), 36u);
    EXPECT_EQ(ply.colours[0], (std::array<float, 3>{1, 0, 0}));
    EXPECT_EQ(ply.colours[1], (std::array<float, 3>{1, 1, 0}));
    EXPECT_EQ(ply.colours[2], (std::array<float, 3>{0, 0, 1}));
    // OBJ's colour after the position; a degenerate face takes its colours with it.
    const MeshImportResult obj =
        FromBytes(&ImportObj, "v 0 0 0 1 0 0\nv 1 0 0 0 1 0\nv 0 1 0 0 0 0.5\nv 2 0 0 1 1 1\n"
                              "f 1 2 4\nf 1 2 3\n");
    ASSERT_TRUE(obj.ok) << obj.message;
    // Vertices 1, 2 and 4 lie on the x axis, so the first face has no area and is dropped, leaving
    // one triangle.
    ASSERT_EQ(obj.triangles.size(), 1u);
    ASSERT_EQ(obj.colours.size(), 3u);
    // This is the colour of vertex 3. Had the dropped face left its colours behind, the white of
    // vertex 4 would stand here and the colours would no longer match the triangles.
    EXPECT_EQ(obj.colours[2], (std::array<float, 3>{0, 0, 0.5f}));
    const MeshImportResult uncoloured = FromBytes(&ImportPly, Fixture("cube_be.ply"));
    // A file without colours gives an empty list, not a default colour for each corner.
    EXPECT_TRUE(uncoloured.colours.empty());
}

TEST(MeshReaders, ObjFacesOfAnySizeAndIndexForms) {
    const struct {
        const char* name;
        const char* text;
        // A face of n corners gives n - 2 triangles, so the pentagon gives 3. In the CRLF case the
        // indices count back from the latest vertex: with three vertices, -3 -2 -1 means 1 2 3.
        std::size_t triangles;
    } cases[] = {
        {"pentagon fan", "v 0 0 0\nv 2 0 0\nv 3 1 0\nv 1 2 0\nv -1 1 0\nf 1 2 3 4 5\n", 3},
        {"v//vn with a normal for every corner",
         "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2//1 3//1\n", 1},
        {"continued line", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 \\\n 2 3\n", 1},
        {"CRLF and comments", "# x\r\nv 0 0 0\r\nv 1 0 0 # y\r\nv 0 1 0\r\nf -3 -2 -1\r\n", 1},
        {"vertex with w", "v 0 0 0 1\nv 1 0 0 1\nv 0 1 0 1\nf 1 2 3\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MeshImportResult r = FromBytes(&ImportObj, c.text);
        ASSERT_TRUE(r.ok) << r.message;
        EXPECT_EQ(r.triangles.size(), c.triangles);
    }
}

// Normals the file gives are kept: here they lean against the face's own.
TEST(MeshReaders, ObjKeepsTheNormalsItGives) {
    const MeshImportResult r =
        FromBytes(&ImportObj, "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 3 4\nf 1//1 2//1 3//1\n");
    ASSERT_TRUE(r.ok);
    // The given normal (0, 3, 4) has length 5 and is scaled to (0, 0.6, 0.8). A normal worked out
    // from the face would have no y part at all.
    EXPECT_NEAR(r.triangles[0].normals[0][1], 0.6f, 1e-6f);
    EXPECT_NEAR(r.triangles[0].normals[0][2], -0.8f, 1e-6f); // z negated into the model
}

// One malformed input and the text its refusal must contain. The bytes are a std::string because
// binary files hold zeros, and the reason is only a part of the message, so the wording round it
// may change.
struct Refused {
    const char* name;
    Import import;
    std::string bytes;
    std::string reason;
};

// Builds the 84 bytes before the first facet: 80 blanks, then the facet count with its lowest byte
// first. No facets follow, so a count above zero promises more than the bytes hold.
std::string BinaryStlHeader(std::uint32_t facets) {
    std::string bytes(80, ' ');
    for (int k = 0; k < 4; ++k) {
        bytes.push_back(static_cast<char>((facets >> (8 * k)) & 0xff));
    }
    return bytes;
}

TEST(MeshReaders, MalformedFilesAreRefusedWithWhereAndWhy) {
    const std::string stl = Fixture("cube_binary.stl");
    const std::string be = Fixture("cube_be.ply");
    // The 11 characters of "end_header\n" are skipped, so beBody is the position of the first data
    // byte.
    const std::size_t beBody = be.find("end_header\n") + 11;
    const Refused cases[] = {
        {"OBJ index past the vertices", &ImportObj, "v 0 0 0\nv 1 0 0\nf 1 2 3\n",
         "line 3: the corner \"3\" names no vertex of the 2"},
        {"OBJ index zero", &ImportObj, "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 2\n", "line 4:"},
        {"OBJ negative index too far back", &ImportObj, "v 0 0 0\nv 1 0 0\nv 0 1 0\nf -1 -2 -4\n",
         "line 4:"},
        {"OBJ normal not defined", &ImportObj, "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1//1 2//1 3//1\n",
         "line 4: the corner \"1//1\" names a texture coordinate or normal"},
        {"OBJ vertex of two numbers", &ImportObj, "# a\nv 0 0\n", "line 2: a vertex"},
        {"OBJ infinite coordinate", &ImportObj, "v 0 0 1e39\n", "line 1: a vertex"},
        {"OBJ face of two corners", &ImportObj, "v 0 0 0\nv 1 0 0\nf 1 2\n", "line 3: a face"},
        {"OBJ without faces", &ImportObj, "v 0 0 0\n", "no faces"},
        {"OBJ faces without area", &ImportObj, "v 0 0 0\nv 1 0 0\nv 2 0 0\nf 1 2 3\n",
         "no face with an area"},
        {"binary STL cut inside its second facet", &ImportStl, stl.substr(0, 84 + 50 + 20),
         "byte 154: the file ends inside facet 2 of the 12"},
        {"binary STL cut inside its header", &ImportStl, BinaryStlHeader(12).substr(0, 60),
         "byte 60: the file "
         "ends inside the "
         "84-byte header"},
        {"binary STL of more facets than a file holds", &ImportStl, BinaryStlHeader(0xffffffffu),
         "the file ends inside facet 1 of the 4294967295"},
        {"binary STL without facets", &ImportStl, BinaryStlHeader(0), "no facets"},
        {"ASCII STL without endsolid", &ImportStl,
         "solid s\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\n"
         "endloop\nendfacet\n",
         "the file ends before \"endsolid\""},
        {"ASCII STL with a fourth vertex", &ImportStl,
         "solid s\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\n"
         "vertex 1 1 0\nendloop\nendfacet\nendsolid\n",
         "line 7: expected \"endloop\""},
        {"ASCII STL vertex not a number", &ImportStl,
         "solid s\nfacet normal 0 0 1\nouter loop\nvertex 0 x 0\n", "line 4: a vertex"},
        {"empty STL", &ImportStl, "", "empty"},
        {"not a PLY", &ImportPly, "plx\n", "not a PLY file"},
        {"PLY without end_header", &ImportPly, "ply\nformat ascii 1.0\nelement vertex 1\n",
         "ends before \"end_header\""},
        {"PLY unknown type", &ImportPly,
         "ply\nformat ascii 1.0\nelement vertex 1\nproperty flt x\nend_header\n",
         "line 4: unknown property type \"flt\""},
        {"PLY without faces", &ImportPly,
         "ply\nformat ascii 1.0\nelement vertex 1\nproperty float x\nproperty float y\n"
         "property float z\nend_header\n0 0 0\n",
         "no \"vertex\" and \"face\""},
        {"PLY counts more records than the file holds", &ImportPly,
         "ply\nformat binary_little_endian 1.0\nelement vertex 3000000\nproperty float x\n"
         "property float y\nproperty float z\nelement face 1\nproperty list uchar int "
         "vertex_indices\nend_header\n",
         "cannot fit in the rest of the file"},
        {"binary PLY cut inside a face", &ImportPly, be.substr(0, be.size() - 3),
         "byte " + std::to_string(be.size() - 16) +
             ": expected property \"vertex_indices\" "
             "of face 5"},
        {"binary PLY list longer than the file", &ImportPly,
         be.substr(0, beBody + 8 + 8 * 28) + std::string("\x07\xff\xff", 3) +
             be.substr(beBody + 8 + 8 * 28 + 3),
         "expected property \"vertex_indices\" of face 0"},
        {"PLY face names a vertex it lacks", &ImportPly,
         "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
         "property float z\nelement face 1\nproperty list uchar int vertex_indices\nend_header\n"
         "0 0 0\n1 0 0\n0 1 0\n3 0 1 3\n",
         "a face names vertex 3, not one of the 3"},
        {"ASCII PLY word not a number", &ImportPly,
         "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
         "property float z\nelement face 1\nproperty list uchar int vertex_indices\nend_header\n"
         "0 0 0\n1 zero 0\n",
         "line 11: expected property \"y\" of vertex 1"},
        {"PLY uchar colour of 300", &ImportPly,
         "ply\nformat ascii 1.0\nelement vertex 1\nproperty float x\nproperty float y\n"
         "property float z\nproperty uchar red\nelement face 0\nproperty list uchar int "
         "vertex_indices\nend_header\n0 0 0 300\n",
         "line 11: expected property \"red\" of vertex 0"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.name);
        const MeshImportResult r = FromBytes(c.import, c.bytes);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.message.find(c.reason), std::string::npos) << r.message;
        // A refusal hands back nothing, not even what was read before the fault: the STL cut in
        // facet 2 had already given one whole facet.
        EXPECT_TRUE(r.triangles.empty());
        EXPECT_TRUE(r.colours.empty());
    }
}

// Every cut of the binary cube STL and of the big-endian PLY before its last byte.
TEST(MeshReaders, EveryCutOfTheBinaryFixturesIsRefused) {
    // The type of the pairs is spelled out because a braced list of pairs would not settle the
    // type of the function pointers by itself.
    for (const auto& [name, import] :
         {std::pair<const char*, Import>{"cube_binary.stl", &ImportStl},
          std::pair<const char*, Import>{"cube_be.ply", &ImportPly}}) {
        const std::string bytes = Fixture(name);
        // The lengths run from 0 to one byte short of the file. The full length is left out, as
        // the whole file is valid. The short cuts end inside the header, the later ones inside the
        // records.
        for (std::size_t length = 0; length < bytes.size(); ++length) {
            const MeshImportResult r = FromBytes(import, bytes.substr(0, length));
            // ASSERT stops at the first cut that is accepted, instead of reporting every one after
            // it.
            ASSERT_FALSE(r.ok) << name << " cut after " << length << " bytes";
        }
    }
}

// Gives the exported bytes as a string, ready for FromBytes, so a mesh goes out and comes back
// without touching the disk.
std::string Write(const std::vector<MeshExportPart>& parts, MeshExportFormat format) {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* memory = open_memstream(&buffer, &size);
    EXPECT_TRUE(WriteMeshFile(memory, parts, format, "test"));
    // The stream has to be closed before the copy, because buffer and size are not settled until
    // then.
    std::fclose(memory);
    // Binary formats may hold zero bytes, so the length comes from size and not from a terminator.
    std::string bytes(buffer, size);
    std::free(buffer);
    return bytes;
}

TEST(MeshReaders, ExportedMeshesComeBackWithTheSameTrianglesAndVolume) {
    auto blob = MakeDefaultBlob();
    blob->SetParameters(0, 0.1f, 30, 0, 0, 0);
    blob->Tessellate();
    const FastObjectSet& set = *blob->triangles;
    // The triangles are copied by address and count, so the set must hold at least one. The vector
    // then owns them, and it outlives every part made from its data below.
    MeshTriangles original(&set.At(0), &set.At(0) + set.Count());
    const double volume = ModelVolume(original);
    // The check comes before the formats are tried: with a volume near zero, or no triangles at
    // all, the comparisons below would prove little.
    ASSERT_GT(std::fabs(volume), 9.0);
    const struct {
        MeshExportFormat format;
        Import import;
    } cases[] = {{MeshExportFormat::Obj, &ImportObj},
                 {MeshExportFormat::Stl, &ImportStl},
                 {MeshExportFormat::Ply, &ImportPly}};
    for (const auto& c : cases) {
        SCOPED_TRACE(MeshExportFormatExtension(c.format));
        // The part points into original without owning it, and carries no colours.
        const MeshExportPart part{"Blob", original.data(), original.size()};
        const MeshImportResult r = FromBytes(c.import, Write({part}, c.format));
        ASSERT_TRUE(r.ok) << r.message;
        EXPECT_EQ(r.triangles.size(), original.size());
        // The tolerance is relative, about 1e-8 for a volume near 10. It is built from volume
        // itself, which is positive for the polygonizer's winding. The absolute values leave the
        // direction of the winding out of this comparison.
        EXPECT_NEAR(std::fabs(ModelVolume(r.triangles)), std::fabs(volume), 1e-9 * volume);
        EXPECT_TRUE(CheckClosure(r.triangles.data(), r.triangles.size()).Closed());
        // A multiset, because neighbouring triangles repeat their shared corners, and the number
        // of repeats must survive as well.
        std::multiset<std::array<float, 3>> before, after;
        for (std::size_t n = 0; n < original.size(); ++n) {
            for (int v = 0; v < 3; ++v) {
                const float* p = original[n].positions[v];
                // Corners are compared as exact floats, so a text format has to write enough
                // digits for each number to read back unchanged.
                before.insert({p[0], p[1], p[2]});
                const float* q = r.triangles[n].positions[v];
                after.insert({q[0], q[1], q[2]});
            }
        }
        // The order of insertion does not count here, so a reader may start a triangle at another
        // corner. A plain comparison keeps a failure from printing thousands of corners.
        EXPECT_TRUE(before == after) << "every corner in its place";
    }
}

} // namespace
