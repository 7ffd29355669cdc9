// glTF binary and 3MF from model triangles, and the report of each piece: the glb of a
// blob (and of a coloured blob) passes the Khronos validator, the 3MF package is a ZIP
// whose model lists every object, and the report tells closed, wound, genus and volume.

#include "core/model/blob.h"
#include "core/model/glb_export.h"
#include "core/model/mesh_export.h"
#include "core/model/mesh_report.h"
#include "core/model/three_mf_export.h"
#include "core/model/zip_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Vec = std::array<float, 3>;

// The file is written into memory, so a test can look at its bytes without a temporary file. A
// failed write is only an EXPECT: ASSERT returns without a value and cannot stand in a function
// that returns a string.
std::string Write(const std::vector<MeshExportPart>& parts, MeshExportFormat format,
                  MeshExportReport* report = nullptr) {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* memory = open_memstream(&buffer, &size);
    EXPECT_TRUE(WriteMeshFile(memory, parts, format, "test", report));
    // Closing comes before the copy, since open_memstream settles the buffer's address and size
    // only at a flush or close.
    std::fclose(memory);
    // The size is given because glb and ZIP bytes contain zeros, at which a plain C string would
    // end. The buffer itself belongs to the caller, hence the free below.
    std::string bytes(buffer, size);
    std::free(buffer);
    return bytes;
}

// Reads four bytes with the lowest first, whatever the byte order of the machine: 50 4b 03 04
// gives 0x04034b50. The caller sees to it that at + 3 lies inside the string.
std::uint32_t U32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int k = 0; k < 4; ++k) {
        // Without the step through unsigned char, a byte such as 0xff could widen to 0xffffffff
        // and set the bits of the higher bytes too.
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + k])) << (8 * k);
    }
    return value;
}

// Two fields side by side, so that some pieces of the surface lie left of x = 0 and some
// right of it.
std::unique_ptr<LBlob> TwoFieldBlob() {
    auto blob = std::make_unique<LBlob>(6.0f);
    blob->AddField(-0.6f, 0, 0, 1, 1, 1, 1);
    blob->AddField(0.6f, 0, 0, 1, 1, 1, 1);
    blob->SetParameters(0, 0.15f, 30, 0, 0, 0);
    blob->Tessellate();
    return blob;
}

// Red where a corner lies at x < 0, blue elsewhere.
std::vector<Vec> TwoColours(const LBlob& blob) {
    // One colour per corner, three per triangle, in the order of the triangles. A triangle that
    // crosses x = 0 gets both colours, and a corner exactly at 0 is blue.
    std::vector<Vec> colours;
    for (int n = 0; n < blob.triangles->Count(); ++n) {
        for (int v = 0; v < 3; ++v) {
            colours.push_back(blob.triangles->At(n).positions[v][0] < 0 ? Vec{1, 0, 0}
                                                                        : Vec{0, 0, 1});
        }
    }
    return colours;
}

// The part holds the address of the first triangle and a count, so the blob needs at least one
// triangle, and both it and the colours must outlive the part. Null colours stand for a plain
// part.
MeshExportPart PartOf(const LBlob& blob, const std::vector<Vec>* colours = nullptr) {
    return {"Blob", &blob.triangles->At(0), static_cast<std::size_t>(blob.triangles->Count()),
            colours != nullptr ? colours->data() : nullptr};
}

// The validator's issues for the file, as JSON; empty when it could not run.
std::string Validate(const std::string& glb) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("pebble_glb_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "mesh.glb", out = dir / "issues.json";
    // The stream is a temporary that closes at the end of this statement, so the whole file is on
    // disk before node opens it.
    std::ofstream(file, std::ios::binary) << glb;
    // std::system returns only a status, so the script's output goes to a file that is read back.
    // The single quotes keep a path with spaces in one piece.
    const std::string command = "node '" PEBBLE_SOURCE_DIR "/tests/support/validate_gltf.js' '" +
                                file.string() + "' >'" + out.string() + "'";
    const int status = std::system(command.c_str());
    std::ifstream in(out);
    // The output must be read before the directory is removed on the next line.
    std::string issues((std::istreambuf_iterator<char>(in)), {});
    std::filesystem::remove_all(dir);
    // Output left by a failed command is dropped, so callers can take an empty string to mean that
    // there is no result to judge.
    return status == 0 ? issues : std::string();
}

// The same blob is written plain and coloured. The bytes of the container are checked first, then
// the validator judges the whole file.
TEST(GlbExport, BlobAndColouredBlobPassTheKhronosValidator) {
    auto blob = TwoFieldBlob();
    const std::vector<Vec> colours = TwoColours(*blob);
    for (const bool coloured : {false, true}) {
        SCOPED_TRACE(coloured ? "coloured" : "plain");
        const std::string glb =
            Write({PartOf(*blob, coloured ? &colours : nullptr)}, MeshExportFormat::Glb);
        // 28 bytes are the 12-byte file header and two 8-byte chunk headers, for JSON and binary
        // data. ASSERT keeps the fixed offsets read below inside the string.
        ASSERT_GT(glb.size(), 28u);
        EXPECT_EQ(glb.substr(0, 4), "glTF");
        EXPECT_EQ(U32(glb, 4), 2u);
        // The length in the header counts the whole file, its own 12 bytes included.
        EXPECT_EQ(U32(glb, 8), glb.size());
        // The JSON chunk's length stands at byte 12 and its type at 16, so its text begins at 20.
        const std::string json = glb.substr(20, U32(glb, 12));
        EXPECT_EQ(json.find("COLOR_0") != std::string::npos, coloured);
        EXPECT_NE(json.find("\"componentType\":5125"), std::string::npos) << "32-bit indices";
        const std::string issues = Validate(glb);
        // An empty result would fail the searches below as well, but with no hint that node or the
        // package is absent.
        ASSERT_FALSE(issues.empty()) << "the validator did not run: scripts/setup test installs "
                                        "node and the npm package gltf-validator";
        // The text searched for has no space after the colon, so it relies on the script printing
        // compact JSON.
        EXPECT_NE(issues.find("\"numErrors\":0,"), std::string::npos) << issues;
        EXPECT_NE(issues.find("\"numWarnings\":0,"), std::string::npos) << issues;
    }
}

TEST(GlbExport, OneMeshPerObjectWithPositionBounds) {
    auto a = TwoFieldBlob();
    auto single = std::make_unique<LBlob>(6.0f);
    // This object has a single field and a surface of its own, so the two meshes in the file
    // differ in their data as well as in name.
    single->AddField(-4, 0, 0, 1, 1, 1, 1);
    single->SetParameters(0, 0.2f, 30, 0, 0, 0);
    single->Tessellate();
    MeshExportPart second = PartOf(*single);
    // The quotes inside the name would end the JSON string early if they were written unescaped.
    second.name = "Blob \"two\"";
    const std::string glb = Write({PartOf(*a), second}, MeshExportFormat::Glb);
    const std::string json = glb.substr(20, U32(glb, 12));
    EXPECT_NE(json.find("\"meshes\":[{\"name\":\"Blob\""), std::string::npos);
    EXPECT_NE(json.find("{\"name\":\"Blob \\\"two\\\"\""), std::string::npos) << "escaped";
    EXPECT_NE(json.find("\"nodes\":[0,1]"), std::string::npos);
    // When the validator does not run, Validate gives an empty string and this check fails too.
    EXPECT_NE(Validate(glb).find("\"numErrors\":0,"), std::string::npos);
}

TEST(ZipStore, Crc32OfKnownTexts) {
    // No bytes give 0, because the initial value and the final inversion cancel out.
    EXPECT_EQ(Crc32(""), 0u);
    // These nine digits are the customary check text for the CRC-32 that ZIP uses.
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(Crc32("The quick brown fox jumps over the lazy dog"), 0x414FA339u);
}

// A text summed in two parts and joined gives the CRC of the whole, wherever it is cut
// (empty parts, odd and even lengths, parts longer than the eight bytes a step).
TEST(ZipStore, Crc32OfPartsJoined) {
    std::string text;
    for (int n = 0; n < 3000; ++n) {
        // n * 131 alone repeats every 256 bytes. Adding n / 7 shifts each repeat, so a part joined
        // at the wrong distance is unlikely to match by chance.
        text += static_cast<char>((n * 131 + n / 7) & 0xff);
    }
    // The cuts 0 and 3000 leave the first or the second part empty, while 7, 8 and 9 lie round the
    // eight-byte step.
    for (const std::size_t cut : {0u, 1u, 7u, 8u, 9u, 1000u, 2047u, 2999u, 3000u}) {
        SCOPED_TRACE(cut);
        const std::string_view whole(text);
        const std::string_view first = whole.substr(0, cut), second = whole.substr(cut);
        // Joining takes the two sums and the length of the second part only. The bytes are not
        // read again.
        EXPECT_EQ(Crc32Joined(Crc32(first), Crc32(second), second.size()), Crc32(whole));
    }
}

TEST(ThreeMfExport, PackageHoldsThePartsAndTheModelNamesEveryObject) {
    auto blob = TwoFieldBlob();
    // Both objects share the blob's triangles and differ only in name. The ampersand has to come
    // out escaped in the XML.
    MeshExportPart other = PartOf(*blob);
    other.name = "A&B";
    const std::string package = Write({PartOf(*blob), other}, MeshExportFormat::ThreeMf);
    ASSERT_EQ(U32(package, 0), 0x04034b50u) << "a ZIP local header first";
    for (const char* name : {"[Content_Types].xml", "_rels/.rels", "3D/3dmodel.model"}) {
        EXPECT_NE(package.find(name), std::string::npos) << name;
    }
    // The XML can be searched in the raw package because the model entry is stored without
    // compression.
    EXPECT_NE(package.find("<item objectid=\"1\"/>"), std::string::npos);
    EXPECT_NE(package.find("<item objectid=\"2\"/>"), std::string::npos);
    EXPECT_NE(package.find("name=\"A&amp;B\""), std::string::npos);
    EXPECT_EQ(package.find("colorgroup"), std::string::npos) << "no colours, no group";
    // The stored model entry's CRC is that of its bytes (the name first appears in the
    // relationships, then after the entry's own local header).
    std::size_t model = package.find("3D/3dmodel.model");
    // A local header has 30 fixed bytes before the name, so the right occurrence is the one with
    // the signature 30 bytes earlier. The test for model < 30 comes first, as the unsigned
    // subtraction would wrap round.
    while (model != std::string::npos && (model < 30 || U32(package, model - 30) != 0x04034b50u)) {
        model = package.find("3D/3dmodel.model", model + 1);
    }
    ASSERT_NE(model, std::string::npos);
    const std::size_t header = model - 30;
    // Offset 18 of the header holds the size of the stored data and offset 14 its CRC.
    const std::uint32_t size = U32(package, header + 18);
    // The name is 16 characters long and the data is taken to follow it directly, with no extra
    // field between.
    EXPECT_EQ(U32(package, header + 14), Crc32(std::string_view(package).substr(model + 16, size)));
}

// A mesh of quads given as faces of four corners, each split in two.
MeshFilePart Quads(const std::vector<Vec>& positions,
                   const std::vector<std::array<std::uint32_t, 4>>& quads) {
    MeshFilePart part;
    part.name = "Part";
    part.positions.assign(positions.begin(), positions.end());
    // The normals are a constant filler, one for each position, and are not derived from the
    // faces.
    part.normals.assign(positions.size(), Vec{0, 1, 0});
    for (const auto& q : quads) {
        // Both halves keep the quad's direction and share the diagonal from q[0] to q[2]. Quad n
        // becomes faces 2n and 2n + 1, which the tests use to pick out a side.
        part.faces.push_back({q[0], q[1], q[2]});
        part.faces.push_back({q[0], q[2], q[3]});
    }
    return part;
}

MeshFilePart Cube(float x) {
    // Seen from outside, every side runs anticlockwise, so each edge is used once in each
    // direction and the volume is positive. The side at x is the last quad and the one at z = 0
    // the first.
    return Quads(
        {{x, 0, 0},
         {x + 1, 0, 0},
         {x + 1, 1, 0},
         {x, 1, 0},
         {x, 0, 1},
         {x + 1, 0, 1},
         {x + 1, 1, 1},
         {x, 1, 1}},
        {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {1, 2, 6, 5}, {3, 0, 4, 7}});
}

// A ring of n x n quads round a circle: a torus, one handle.
MeshFilePart Torus(int n) {
    std::vector<Vec> positions;
    std::vector<std::array<std::uint32_t, 4>> quads;
    const double pi = std::acos(-1.0);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            // u goes round the ring, of radius 2, and v round the tube, of radius 0.5.
            const double u = 2 * pi * i / n, v = 2 * pi * j / n;
            const double r = 2 + 0.5 * std::cos(v);
            positions.push_back({static_cast<float>(r * std::cos(u)),
                                 static_cast<float>(0.5 * std::sin(v)),
                                 static_cast<float>(r * std::sin(u))});
            // Positions are pushed in the order i * n + j, the numbering used here. The remainders
            // join the last row and column to the first: for n = 12, at(12, j) is at(0, j), so no
            // seam stays open.
            const auto at = [n](int a, int b) {
                return static_cast<std::uint32_t>((a % n) * n + (b % n));
            };
            quads.push_back({at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j)});
        }
    }
    return Quads(positions, quads);
}

TEST(MeshReport, PiecesClosureWindingGenusAndMeasures) {
    MeshFilePart twoCubes = Cube(0);
    const MeshFilePart second = Cube(3);
    for (const auto& f : second.faces) {
        // The second cube's corners follow the first cube's eight, so its indices move up by 8.
        twoCubes.faces.push_back({f[0] + 8, f[1] + 8, f[2] + 8});
    }
    twoCubes.positions.insert(twoCubes.positions.end(), second.positions.begin(),
                              second.positions.end());
    MeshFilePart open = Cube(0);
    open.faces.resize(10); // the last quad taken away
    MeshFilePart flipped = Cube(0);
    // Swapping two corners turns a triangle over. With both halves of the z = 0 side turned, their
    // diagonal still runs both ways, and only the side's four outer edges count as flipped.
    std::swap(flipped.faces[0][1], flipped.faces[0][2]);
    std::swap(flipped.faces[1][1], flipped.faces[1][2]);
    const struct {
        const char* name;
        MeshFilePart part;
        std::size_t pieces;
        // A genus of -1 is expected where the piece is open or unevenly wound. For the whole cube,
        // 8 corners - 18 edges + 12 faces = 2, which is genus 0.
        long long open, flipped, genus;
        double volume, area;
    } cases[] = {
        {"cube", Cube(0), 1, 0, 0, 0, 1.0, 6.0},
        {"two cubes apart", twoCubes, 2, 0, 0, 0, 1.0, 6.0},
        {"cube without a side", open, 1, 4, 0, -1, 0.0, 5.0},
        {"cube with one side turned over", flipped, 1, 0, 4, -1, 0.0, 6.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MeshExportReport report = ReportMesh({c.part});
        ASSERT_EQ(report.pieces.size(), c.pieces);
        const MeshPieceReport& piece = report.pieces[0];
        // The division holds because the two cubes are alike: 24 faces in 2 pieces make 12 each.
        EXPECT_EQ(piece.triangles, static_cast<long long>(c.part.faces.size() / c.pieces));
        EXPECT_EQ(piece.openEdges, c.open);
        EXPECT_EQ(piece.flippedEdges, c.flipped);
        EXPECT_EQ(piece.Genus(), c.genus);
        // Volume is compared only for closed, evenly wound pieces, so the 0.0 in the other rows is
        // never used.
        if (c.open == 0 && c.flipped == 0) {
            EXPECT_NEAR(piece.volume, c.volume, 1e-6);
        }
        EXPECT_NEAR(piece.area, c.area, 1e-6);
        EXPECT_EQ(report.AllSound(), c.open == 0 && c.flipped == 0);
    }
    // A third face on one of the cube's edges: that edge is overused, the fin's others open.
    MeshFilePart fin = Cube(0);
    // The cube has 12 outer edges and 6 diagonals. The fin adds the edges from corners 0 and 1 to
    // this new point, 20 in all.
    fin.positions.push_back({0.5f, -1, 0.5f});
    fin.faces.push_back({0, 1, 8});
    const MeshPieceReport finned = ReportMesh({fin}).pieces.at(0);
    EXPECT_EQ(finned.overusedEdges, 1);
    EXPECT_EQ(finned.openEdges, 2);
    EXPECT_EQ(finned.edges, 20);
    // Two apexes each in 48 faces: many uses of one vertex are told apart as well as few.
    MeshFilePart bipyramid;
    const int sides = 48;
    for (int k = 0; k < sides; ++k) {
        const double a = 2 * std::acos(-1.0) * k / sides;
        bipyramid.positions.push_back(
            {static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a)), 0});
    }
    // The apexes follow the rim, so their indices are sides and sides + 1.
    bipyramid.positions.push_back({0, 0, 1});
    bipyramid.positions.push_back({0, 0, -1});
    for (std::uint32_t k = 0; k < sides; ++k) {
        const std::uint32_t next = (k + 1) % sides;
        bipyramid.faces.push_back({k, next, sides});
        // The rim edge runs the other way than in the upper face, which keeps both halves wound
        // outward.
        bipyramid.faces.push_back({next, k, sides + 1});
    }
    const MeshPieceReport pyramid = ReportMesh({bipyramid}).pieces.at(0);
    EXPECT_TRUE(pyramid.Closed() && pyramid.ConsistentlyWound());
    // 48 rim edges and 48 to each apex make 144. With 50 corners and 96 faces, 50 - 144 + 96 = 2,
    // hence genus 0.
    EXPECT_EQ(pyramid.edges, 3 * sides);
    EXPECT_EQ(pyramid.Genus(), 0);
    // Turning over one face sets all three of its edges against the neighbours.
    std::swap(bipyramid.faces[5][0], bipyramid.faces[5][1]);
    EXPECT_EQ(ReportMesh({bipyramid}).pieces.at(0).flippedEdges, 3);

    const MeshExportReport torus = ReportMesh({Torus(12)});
    ASSERT_EQ(torus.pieces.size(), 1u);
    // 144 corners - 432 edges + 288 faces = 0, the sum for a surface with one handle.
    EXPECT_EQ(torus.pieces[0].eulerCharacteristic, 0);
    EXPECT_EQ(torus.pieces[0].Genus(), 1);
    EXPECT_EQ(PieceLine(ReportMesh({Cube(0)}).pieces[0], 1),
              "Part piece 1: 12 triangles, closed, consistently wound, genus 0, volume 1, area 6");
    // Taking a side away also removes its diagonal: 8 corners - 17 edges + 10 faces = 1. The line
    // gives this number in place of a genus, which the open piece does not have.
    EXPECT_EQ(PieceLine(ReportMesh({open}).pieces[0], 1),
              "Part piece 1: 10 triangles, open (4 edges), consistently wound, Euler "
              "characteristic 1, volume 1, area 5");
}

// What WriteMeshFile reports is what it wrote: the blob's one closed piece of genus 0.
TEST(MeshReport, ExportOfABlobReportsOneSoundPiece) {
    auto blob = MakeDefaultBlob();
    blob->SetParameters(0, 0.1f, 30, 0, 0, 0);
    blob->Tessellate();
    MeshExportReport report;
    Write({PartOf(*blob)}, MeshExportFormat::Stl, &report);
    ASSERT_EQ(report.pieces.size(), 1u);
    // The single piece must hold every triangle of the blob, so none was dropped or split off.
    EXPECT_EQ(report.pieces[0].triangles, blob->triangles->Count());
    EXPECT_TRUE(report.AllSound());
    EXPECT_EQ(report.pieces[0].Genus(), 0);
    EXPECT_NEAR(report.pieces[0].volume, 9.67, 0.1);
    EXPECT_GT(report.pieces[0].area, 20.0);
}

} // namespace
