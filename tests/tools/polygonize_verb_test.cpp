// Runs the built pebble-tool and checks what "polygonize" writes.

#include "core/model/blob.h"
#include "tool_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace {

// The summary line; a line for each piece follows it.
std::string FirstLine(const std::string& text) {
    // The newline is kept. Without one, find returns npos, npos + 1 wraps to 0 and the result is
    // empty, so a summary cut short cannot match.
    return text.substr(0, text.find('\n') + 1);
}

namespace fs = std::filesystem;

using tooltest::ReadAll;
using tooltest::ToolRun;

class PolygonizeVerb : public tooltest::ToolTest {
protected:
    PolygonizeVerb() : ToolTest("polygonize") {}

    // Puts the verb in front, so that a test gives only the options that follow it.
    ToolRun Run(const std::string& arguments) { return RunTool("polygonize " + arguments); }
};

// Gives one row of numbers for each line of text, so the number of rows can be compared with the
// number of triangles. An empty line gives an empty row, which the caller's check for 18 numbers
// then catches.
std::vector<std::vector<float>> ParseTri(const std::string& text) {
    std::vector<std::vector<float>> rows;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<float> row;
        char* cursor = line.data();
        for (;;) {
            char* end = nullptr;
            const float value = std::strtof(cursor, &end);
            // strtof leaves end at cursor when it finds no number, which is how the end of the
            // line is noticed.
            if (end == cursor) {
                break;
            }
            row.push_back(value);
            cursor = end;
        }
        rows.push_back(row);
    }
    return rows;
}

// The tool must give exactly the triangles of the library's own Tessellate.
void ExpectSameTriangles(const std::string& tri, LBlob& blob) {
    // Tessellates the caller's blob in place, so its parameters must be set before the call, and
    // its triangle count can be read afterwards.
    blob.Tessellate();
    const auto rows = ParseTri(tri);
    // The counts must agree before the loop, or rows[n] could run past the end. A failed ASSERT
    // leaves only this helper; the calling test goes on.
    ASSERT_EQ(static_cast<int>(rows.size()), blob.triangles->Count());
    for (int n = 0; n < blob.triangles->Count(); ++n) {
        ASSERT_EQ(rows[n].size(), 18u) << "line " << n;
        // The 18 numbers are read as one run of floats from the first position, so a triangle has
        // to keep them together, in the order in which the tool writes them.
        const float* expected = &blob.triangles->At(n).positions[0][0];
        for (int k = 0; k < 18; ++k) {
            // Compared without a tolerance: the text must carry enough digits for each float to
            // come back as it was.
            ASSERT_EQ(rows[n][k], expected[k]) << "line " << n << " number " << k;
        }
    }
}

TEST_F(PolygonizeVerb, DefaultBlobTriMatchesTheLibraryAndCountsOnStandardError) {
    const ToolRun run = Run("--default-blob --out -");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto blob = MakeDefaultBlob();
    ExpectSameTriangles(run.out, *blob);
    EXPECT_EQ(FirstLine(run.err),
              "triangles: " + std::to_string(blob->triangles->Count()) + ", closed\n");
    // Each line: 18 numbers separated by single spaces.
    const std::string first = run.out.substr(0, run.out.find('\n'));
    // 18 numbers have 17 gaps; with no double space in the line, each gap is a single space.
    EXPECT_EQ(std::count(first.begin(), first.end(), ' '), 17);
    EXPECT_EQ(first.find("  "), std::string::npos);
}

TEST_F(PolygonizeVerb, FieldsFollowTheDefaultOnesAndParametersReachTheBlob) {
    const ToolRun run = Run("--field 0.5,0,0,2,1,1,0.5 --default-blob --threshold 5 --cell 0.2 "
                            "--bounds 12 --start 0.1,0,0 --tetra");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto blob = MakeDefaultBlob();
    blob->threshold = 5.0f;
    // The default blob's own fields come first even though --field stands before --default-blob on
    // the command line.
    blob->AddField(0.5f, 0, 0, 2, 1, 1, 0.5f);
    // The leading 1 goes with --tetra (the other tests pass 0); then come the cell size, the bound
    // and the three numbers of --start.
    blob->SetParameters(1, 0.2f, 12, 0.1f, 0, 0);
    blob->growBounds = false; // --bounds is honoured as given
    ExpectSameTriangles(run.out, *blob);
}

// A coloured field and a carving one reach the blob as given; the PLY carries the colours.
TEST_F(PolygonizeVerb, ColouredAndCarvingFieldsReachTheBlobAndThePly) {
    // One colour is in upper case and one in lower case, so both spellings are read here.
    const std::string fields = "--threshold 2 --cell 0.1 --field 0.6,0,0,1,1,1,1,#FF0000 "
                               "--field -0.6,0,0,1,1,1,1,#0000ff --carve 0,-0.9,0,0.2,1,1,1";
    const ToolRun tri = Run(fields);
    ASSERT_EQ(tri.exitCode, 0) << tri.err;
    // Built with the threshold alone: without --default-blob the blob has only the fields named in
    // the options.
    LBlob blob(2.0f);
    blob.AddField(0.6f, 0, 0, 1, 1, 1, 1, 0xFF0000);
    blob.AddField(-0.6f, 0, 0, 1, 1, 1, 1, 0x0000FF);
    // The final true makes the field a carving one. The option gives no colour, so the default one
    // is passed to reach that argument.
    blob.AddField(0, -0.9f, 0, 0.2f, 1, 1, 1, kDefaultFieldColour, true);
    blob.SetParameters(0, 0.1f, 20, 0, 0, 0);
    ExpectSameTriangles(tri.out, blob);

    const ToolRun ply = Run(fields + " --format ply");
    ASSERT_EQ(ply.exitCode, 0) << ply.err;
    EXPECT_NE(ply.out.find("property uchar red\nproperty uchar green\nproperty uchar blue\n"),
              std::string::npos);
    const ToolRun obj = Run(fields + " --format obj");
    ASSERT_EQ(obj.exitCode, 0) << obj.err;
    // The newline in front and the space behind keep this from matching a "vn" line or a letter
    // inside another line.
    const std::size_t v = obj.out.find("\nv ");
    ASSERT_NE(v, std::string::npos);
    // v is the place of the newline, so the numbers start at v + 3. With v at 10 and the line
    // ending at 40, the text taken is 27 characters from 13.
    std::istringstream first(obj.out.substr(v + 3, obj.out.find('\n', v + 1) - v - 3));
    // Six numbers on a vertex line: x, y and z, then red, green and blue.
    double numbers[6];
    for (double& n : numbers) {
        EXPECT_TRUE(first >> n) << "a position and a colour";
    }
}

// At cell 0.1 the literal run's lattice (bound 20) cuts the default blob open; the mended
// run grows the bound and closes it, unless --bounds keeps the bound as asked.
TEST_F(PolygonizeVerb, ReportsClosedOrOpenAndLiteralRunsAsWritten) {
    struct Case {
        const char* arguments;
        bool closed;
        bool literal;
    };
    // Whether the mesh closes is written down here by hand, while the triangle count is worked out
    // by the library below.
    const Case cases[] = {
        {"--default-blob --cell 0.1 --format stl", true, false},
        {"--default-blob --cell 0.05 --format stl", true, false},
        {"--default-blob --cell 0.1 --format stl --literal", false, true},
        {"--default-blob --cell 0.1 --bounds 20 --format stl", false, false},
    };
    for (const Case& c : cases) {
        const ToolRun run = Run(c.arguments);
        ASSERT_EQ(run.exitCode, 0) << c.arguments << run.err;
        auto blob = MakeDefaultBlob();
        // The cell size is picked out of the argument text, which works because only 0.05 and 0.1
        // occur. A row with another size needs a change here too, or the library's count would be
        // for 0.1.
        blob->SetParameters(0, std::strstr(c.arguments, "0.05") ? 0.05f : 0.1f, 20, 0, 0, 0);
        blob->literal = c.literal;
        // The last row asks for the same bound of 20 that is set above, so it differs from the
        // first row only in that the bound may not grow.
        blob->growBounds = std::strstr(c.arguments, "--bounds") == nullptr;
        blob->Tessellate();
        const std::string count = std::to_string(blob->triangles->Count());
        if (c.closed) {
            EXPECT_EQ(FirstLine(run.err), "triangles: " + count + ", closed\n") << c.arguments;
        } else {
            // The search is held to position 0, so this asks whether the output starts with the
            // summary; the warning is looked for anywhere in it.
            EXPECT_EQ(run.err.rfind("triangles: " + count + ", open\n", 0), 0u) << c.arguments;
            EXPECT_NE(run.err.find("warning: the mesh is not closed"), std::string::npos)
                << c.arguments;
        }
    }
}

TEST_F(PolygonizeVerb, SurfaceOverTheBudgetIsRefusedWithAMessage) {
    // The number of triangles grows with the inverse square of the cell size: going from 0.1 to
    // 1e-5 divides the size by 10,000 and asks for about 100,000,000 times as many.
    const ToolRun run = Run("--default-blob --cell 1e-5 --format stl");
    EXPECT_NE(run.exitCode, 0);
    EXPECT_EQ(run.out, "");
    // The match starts after the figure in the message, so the tool's own count is not fixed by
    // this test.
    EXPECT_NE(run.err.find("triangles, more than the 20,000,000"), std::string::npos) << run.err;
}

TEST_F(PolygonizeVerb, NoSurfaceNearTheStartIsAFailureAndWritesNothing) {
    const fs::path file = dir / "none.off";
    // Without any field there is no surface. The first run would write to standard output and the
    // second to the file, so both ways out are seen to stay empty.
    for (const std::string& arguments : {std::string(""), "--out '" + file.string() + "'"}) {
        SCOPED_TRACE(arguments);
        const ToolRun run = Run(arguments);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err,
                  "pebble-tool polygonize: can't find starting point; nothing was written\n");
    }
    EXPECT_FALSE(fs::exists(file));
}

// A sphere: the welded OFF mesh is closed, every edge used by exactly two faces.
// --centre gives a field where the mesh files' numbers put it: centre (3, 0, 0) is the field
// --field gives with location -3,0,0, and its sphere lies about x = +3 in the OFF file.
TEST_F(PolygonizeVerb, CentreIsMinusTheLocationAndLandsWhereItsNumbersSay) {
    struct Case {
        const char* option;
        double x, y, z;
    };
    for (Case c :
         {Case{"--centre 3,0,0,8,1,1,1", 3, 0, 0}, Case{"--centre 0,-2,1.5,8,1,1,1", 0, -2, 1.5},
          Case{"--centre 0,-2,1.5,8,1,1,1,#ff8000", 0, -2, 1.5},
          Case{"--field -3,0,0,8,1,1,1", 3, 0, 0}}) {
        const fs::path file = dir / "centre.off";
        const ToolRun run =
            Run(std::string(c.option) + " --threshold 6 --out '" + file.string() + "'");
        ASSERT_EQ(run.exitCode, 0) << c.option << ": " << run.err;
        std::istringstream in(ReadAll(file));
        std::string magic;
        int vertices = 0, faces = 0, edges = 0;
        in >> magic >> vertices >> faces >> edges;
        // Also guards the checks below: with no vertices the extremes would keep their starting
        // values, whose middle is 0, and that would pass wherever 0 is expected.
        ASSERT_GT(vertices, 10) << c.option;
        double low[3] = {1e9, 1e9, 1e9}, high[3] = {-1e9, -1e9, -1e9};
        for (int n = 0; n < vertices; ++n) {
            for (int a = 0; a < 3; ++a) {
                double v = 0;
                ASSERT_TRUE(in >> v);
                low[a] = std::min(low[a], v);
                high[a] = std::max(high[a], v);
            }
        }
        // The middle of the bounding box stands for the sphere's centre. The tolerance allows for
        // the vertices not reaching the sphere's extremes evenly on both sides.
        EXPECT_NEAR(0.5 * (low[0] + high[0]), c.x, 0.05) << c.option;
        EXPECT_NEAR(0.5 * (low[1] + high[1]), c.y, 0.05) << c.option;
        EXPECT_NEAR(0.5 * (low[2] + high[2]), c.z, 0.05) << c.option;
    }
    const ToolRun bad = Run("--centre 1,2,3 --out -");
    EXPECT_EQ(bad.exitCode, 2) << "three numbers are not a field";
}

TEST_F(PolygonizeVerb, OffWeldsEqualVerticesIntoAClosedMesh) {
    // No --format is given, so the format comes from the file's ending, here in capitals.
    const fs::path file = dir / "sphere.OFF";
    const ToolRun run = Run("--field 0,0,0,1,1,1,1 --cell 0.1 --out '" + file.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::istringstream in(ReadAll(file));
    std::string magic;
    // edges starts at -1 so that a header ending before its third number fails the check for 0
    // below.
    int vertices = 0, faces = 0, edges = -1;
    in >> magic >> vertices >> faces >> edges;
    ASSERT_EQ(magic, "OFF");
    EXPECT_EQ(FirstLine(run.err), "triangles: " + std::to_string(faces) + ", closed\n");
    EXPECT_EQ(edges, 0);
    // The coordinates need only be readable; the loop moves the stream on to the faces.
    for (int n = 0; n < 3 * vertices; ++n) {
        float value;
        ASSERT_TRUE(in >> value);
    }
    std::map<std::pair<int, int>, int> edgeUse;
    for (int n = 0; n < faces; ++n) {
        int count, v[3];
        ASSERT_TRUE(in >> count >> v[0] >> v[1] >> v[2]);
        ASSERT_EQ(count, 3);
        for (int k = 0; k < 3; ++k) {
            ASSERT_GE(v[k], 0);
            ASSERT_LT(v[k], vertices);
            // The smaller index goes first, so two faces that run along an edge in opposite
            // directions count towards the same entry. Face 5 2 7 adds to (2,5), (2,7) and,
            // wrapping round, (5,7).
            ++edgeUse[{std::min(v[k], v[(k + 1) % 3]), std::max(v[k], v[(k + 1) % 3])}];
        }
    }
    // Makes sure there is a real mesh to check, since the loop below passes on an empty map.
    ASSERT_GT(faces, 100);
    for (const auto& [edge, uses] : edgeUse) {
        // An edge on a hole would have one use, and so would each edge of a mesh whose equal
        // vertices had not been merged.
        ASSERT_EQ(uses, 2) << edge.first << "-" << edge.second;
    }
    // A closed triangulated sphere: V - E + F = 2.
    EXPECT_EQ(vertices - static_cast<int>(edgeUse.size()) + faces, 2);
}

TEST_F(PolygonizeVerb, ObjHasVertexNormalsAndOneFacePerTriangle) {
    const fs::path file = dir / "blob.obj";
    const ToolRun run = Run("--default-blob --out '" + file.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::istringstream lines(ReadAll(file));
    std::string line;
    int v = 0, vn = 0, f = 0;
    while (std::getline(lines, line)) {
        if (line.rfind("v ", 0) == 0) {
            ++v;
        } else if (line.rfind("vn ", 0) == 0) {
            ++vn;
        } else if (line.rfind("f ", 0) == 0) {
            ++f;
            int a, an, b, bn, c, cn;
            // The double slash means a position and a normal with no texture coordinate between
            // them. All six numbers must be read, or the indices below would hold no value.
            ASSERT_EQ(
                std::sscanf(line.c_str(), "f %d//%d %d//%d %d//%d", &a, &an, &b, &bn, &c, &cn), 6);
            for (int index : {a, b, c}) {
                // OBJ counts from 1. v is the number of vertex lines read so far, so a face may
                // only refer to vertices that stand above it in the file.
                ASSERT_GE(index, 1);
                ASSERT_LE(index, v);
            }
            for (int index : {an, bn, cn}) {
                ASSERT_GE(index, 1);
                ASSERT_LE(index, vn);
            }
        }
    }
    auto blob = MakeDefaultBlob();
    blob->Tessellate();
    EXPECT_EQ(f, blob->triangles->Count());
    // For 1000 triangles, separate corners would give 3000 vertices and a welded closed mesh about
    // 500; the limit is 1500.
    EXPECT_LT(v, 3 * f / 2); // welded: about half as many vertices as triangles
    EXPECT_GT(vn, 0);
}

TEST_F(PolygonizeVerb, BinaryStlHasItsSizeAndCount) {
    const ToolRun run = Run("--default-blob --format stl --out -");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // A binary STL has an 80-byte header and a 4-byte count, so the bytes read below are there.
    ASSERT_GE(run.out.size(), 84u);
    std::uint32_t count = 0;
    for (int k = 0; k < 4; ++k) {
        // The count is stored lowest byte first: 0x10, 0x27, 0, 0 gives 0x2710, or 10,000. The
        // cast to unsigned char keeps bytes from 0x80 up from turning negative and filling the
        // higher bits.
        count |= static_cast<std::uint32_t>(static_cast<unsigned char>(run.out[80 + k])) << (8 * k);
    }
    EXPECT_EQ(FirstLine(run.err), "triangles: " + std::to_string(count) + ", closed\n");
    EXPECT_GT(count, 0u);
    // Each triangle takes 50 bytes: twelve 4-byte floats for the normal and three corners, and two
    // bytes of attributes.
    EXPECT_EQ(run.out.size(), 84u + 50u * count);
}

TEST_F(PolygonizeVerb, BadArgumentsGetUsageAndExitCode2) {
    // Covers unknown options, missing values, numbers that are not finite or do not fit a float
    // (1e50), wrong counts, colours without exactly six hex digits, and formats that cannot be
    // written.
    const char* const cases[] = {
        "--bogus",
        "--cell",
        "--cell abc",
        "--cell 1e50",
        "--threshold nan",
        "--field 1,2,3,4,5,6",
        "--field 1,2,3,4,5,6,7,8",
        "--field 1,,3,4,5,6,7",
        "--field 1,2,3,4,5,6,7,#12345",
        "--field 1,2,3,4,5,6,7,#1234567",
        "--field 1,2,3,4,5,6,7,#12g456",
        "--field 1,2,3,4,5,6,#ff0000",
        "--carve 1,2,3,4,5,6",
        "--carve",
        "--start 1,2",
        "--bounds -1",
        "--bounds 2.5",
        "--format 3ds",
        "--out mesh.xyz",
        "--out ''",
    };
    for (const char* arguments : cases) {
        const ToolRun run = Run(arguments);
        // None of these runs would have a surface, which alone gives exit code 1; a 2 shows that
        // the arguments are judged first.
        EXPECT_EQ(run.exitCode, 2) << arguments;
        EXPECT_NE(run.err.find("usage: pebble-tool polygonize"), std::string::npos) << arguments;
        EXPECT_EQ(run.out, "") << arguments;
    }
}

TEST_F(PolygonizeVerb, UnwritableOutputFails) {
    // The folder "missing" is never made, and the tool is expected to report that rather than
    // create it.
    const ToolRun run = Run("--default-blob --out '" + (dir / "missing" / "x.tri").string() + "'");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("cannot write"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("No such file or directory"), std::string::npos) << run.err;
}

} // namespace

namespace {

// A run that fails says why, whichever of the two runs it is.
TEST_F(PolygonizeVerb, ACellSizeOfZeroFailsWithAReason) {
    // The two rows take different paths: the ordinary run rejects the size itself, while the
    // literal run fails in its search for a starting point.
    const struct {
        const char* arguments;
        const char* reason;
    } cases[] = {
        {"--default-blob --cell 0", "cell size 0 would need endlessly many triangles"},
        {"--default-blob --cell 0 --literal", "can't find starting point"},
    };
    for (const auto& c : cases) {
        const ToolRun run =
            Run(std::string(c.arguments) + " --out '" + (dir / "x.tri").string() + "'");
        EXPECT_EQ(run.exitCode, 1) << c.arguments;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << c.arguments << ": " << run.err;
        EXPECT_FALSE(fs::exists(dir / "x.tri")) << c.arguments;
    }
}

} // namespace
