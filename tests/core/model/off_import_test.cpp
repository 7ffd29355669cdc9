// OFF import: triangle counts of small files, normals, and malformed files refused with
// what is wrong.

#include "core/model/off_import.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace {

MeshImportResult FromText(const std::string& text) {
    std::istringstream in(text);
    return ImportOff(in);
}

// Six square faces, each split in two, make the twelve triangles.
TEST(OffImport, CubeFixtureGivesTwelveTrianglesWithOutwardCreaseNormals) {
    const MeshImportResult r = ImportOffFile(PEBBLE_TEST_DATA_DIR "/mesh/cube.off");
    ASSERT_TRUE(r.ok) << r.message;
    ASSERT_EQ(r.triangles.size(), 12u);
    // Every corner of a cube is a crease: each vertex carries its face's normal, a unit
    // axis pointing away from the centre (0.5, 0.5, -0.5) in model coordinates.
    for (const LTriangle& t : r.triangles) {
        for (int v = 0; v < 3; ++v) {
            const float* n = t.normals[v];
            // For a unit vector this sum is 1 only along an axis. A normal averaged over two
            // faces, such as (0.707, 0.707, 0), would give 1.414 and fail.
            EXPECT_NEAR(std::fabs(n[0]) + std::fabs(n[1]) + std::fabs(n[2]), 1.0f, 1e-6f);
            const float centre[3] = {0.5f, 0.5f, -0.5f};
            float outward = 0.0f;
            for (int axis = 0; axis < 3; ++axis) {
                // Projects the vector from centre to corner onto the normal: a corner at x = 1
                // with normal (1, 0, 0) gives 1 * (1 - 0.5) = 0.5. A normal pointing inward would
                // give -0.5.
                outward += n[axis] * (t.positions[v][axis] - centre[axis]);
                EXPECT_TRUE(t.positions[v][axis] == 0.0f ||
                            std::fabs(t.positions[v][axis]) == 1.0f);
            }
            EXPECT_GT(outward, 0.0f);
        }
    }
}

// A file that must import, with the number of triangles left after polygons are split and faces
// without area are dropped.
struct Counted {
    const char* name;
    const char* text;
    std::size_t triangles;
};

TEST(OffImport, SmallFilesGiveTheirTriangleCounts) {
    // A face of n corners yields n - 2 triangles, so the pentagon gives 3. In the case without
    // area, the second face uses (0,0,0), (1,0,0) and (2,0,0), which lie on one line; it is
    // dropped without failing the import because another face remains.
    const Counted cases[] = {
        {"counts on the header line", "OFF 3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n", 1},
        {"pentagon split into a fan",
         "OFF\n5 1 0\n0 0 0\n2 0 0\n3 1 0\n1 2 0\n-1 1 0\n5 0 1 2 3 4\n", 3},
        {"comments and blank lines",
         "# made by hand\nOFF\n\n3 1 0 # counts\n0 0 0\n1 0 0 # x\n0 1 0\n\n3 0 1 2\n", 1},
        {"COFF colours ignored",
         "COFF\n3 1 0\n0 0 0 255 0 0 255\n1 0 0 0 255 0 255\n0 1 0 0 0 255 255\n3 0 1 2 0.5 0.5 "
         "0.5\n",
         1},
        {"face without area left out", "OFF\n4 2 0\n0 0 0\n1 0 0\n0 1 0\n2 0 0\n3 0 1 2\n3 0 1 3\n",
         1},
        {"repeated corner left out", "OFF\n3 2 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n3 0 0 2\n", 1},
        {"keyword left out", "3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n", 1},
        {"text after the faces ignored", "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\nextra\n", 1},
    };
    for (const Counted& c : cases) {
        const MeshImportResult r = FromText(c.text);
        ASSERT_TRUE(r.ok) << c.name << ": " << r.message;
        EXPECT_EQ(r.triangles.size(), c.triangles) << c.name;
    }
}

// Normals in the file are scaled to unit length and have z negated along with the positions.
// Vertex 1 carries (0, 3, 4), of length 5, which becomes (0, 0.6, -0.8).
TEST(OffImport, NoffNormalsAreUsedAndZIsNegated) {
    const MeshImportResult r =
        FromText("NOFF\n3 1 0\n0 0 1 0 0 2\n1 0 1 0 3 4\n0 1 1 0 0 1\n3 0 1 2\n");
    ASSERT_TRUE(r.ok) << r.message;
    // The checks below index by corner, so they also need corners 0 and 1 of the triangle to stay
    // vertices 0 and 1 of the face.
    const LTriangle& t = r.triangles[0];
    EXPECT_EQ(t.positions[0][2], -1.0f);
    EXPECT_FLOAT_EQ(t.normals[0][2], -1.0f);
    EXPECT_FLOAT_EQ(t.normals[1][1], 0.6f);
    EXPECT_FLOAT_EQ(t.normals[1][2], -0.8f);
}

// A file that must be refused; message is the beginning of the expected text, not necessarily all
// of it.
struct Malformed {
    const char* name;
    std::string text;
    const char* message;
};

TEST(OffImport, MalformedFilesAreRefusedWithWhatIsWrong) {
    const Malformed cases[] = {
        {"empty", "", "the file is empty"},
        {"not OFF", "ply\nformat ascii 1.0\n", "line 1: not an OFF file"},
        {"binary", "OFF BINARY\n", "line 1: binary OFF files are not supported"},
        {"other variant", "4OFF\n3 1 0\n", "line 1: the OFF variant \"4OFF\" is not supported"},
        {"no counts", "OFF\n", "line 1: the file ends before the vertex and face counts"},
        {"counts not numbers", "OFF\nthree one\n",
         "line 2: expected the vertex, face and edge counts"},
        {"huge counts", "OFF\n999999999999 1 0\n",
         "line 2: the counts 999999999999 and 1 are more"},
        {"truncated vertices", "OFF\n8 6 0\n0 0 0\n1 0 0\n",
         "line 4: the file ends after 2 of 8 vertices"},
        {"truncated faces", "OFF\n3 2 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n",
         "line 6: the file ends after 1 of 2 faces"},
        {"NaN coordinate", "OFF\n3 1 0\n0 nan 0\n1 0 0\n0 1 0\n3 0 1 2\n",
         "line 3: expected a vertex of three finite numbers"},
        {"infinite coordinate", "OFF\n3 1 0\n0 0 0\n1e39 0 0\n0 1 0\n3 0 1 2\n",
         "line 4: expected a vertex of three finite numbers"},
        {"short vertex", "OFF\n3 1 0\n0 0\n", "line 3: expected a vertex of three"},
        {"NOFF without normals", "NOFF\n3 1 0\n0 0 0\n", "line 3: expected a vertex of six"},
        {"index out of range", "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 3\n",
         "line 6: vertex index \"3\" is not one of the 3 vertices"},
        {"negative index", "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 -1 2\n",
         "line 6: vertex index \"-1\""},
        {"face of two", "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n2 0 1\n",
         "line 6: a face needs a corner count of at least 3"},
        {"huge corner count", "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n2000000000 0 1 2\n",
         "line 6: the face has fewer indices than its corner count"},
        {"no area anywhere", "OFF\n3 1 0\n0 0 0\n1 0 0\n2 0 0\n3 0 1 2\n",
         "the file holds no face with an area"},
        {"no faces", "OFF\n0 0 0\n", "the file holds no face with an area"},
    };
    for (const Malformed& c : cases) {
        const MeshImportResult r = FromText(c.text);
        EXPECT_FALSE(r.ok) << c.name;
        // A refusal hands back no partial mesh: "truncated faces" holds one good face before it
        // ends, and even that one must not appear.
        EXPECT_TRUE(r.triangles.empty()) << c.name;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test; a message that merely contains the text elsewhere gives npos and fails.
        EXPECT_EQ(r.message.rfind(c.message, 0), 0u) << c.name << ": " << r.message;
    }
}

TEST(OffImport, MissingFileSaysSo) {
    const MeshImportResult r = ImportOffFile(PEBBLE_TEST_DATA_DIR "/mesh/no_such_file.off");
    EXPECT_FALSE(r.ok);
    // Compared whole and without a line number, since no line was ever read.
    EXPECT_EQ(r.message, "the file cannot be opened");
}

} // namespace
