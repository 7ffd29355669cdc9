// Mesh files written from model triangles: closed where the surface is closed, wound
// outward, and read back by Import OFF into the same place.

#include "core/model/blob.h"
#include "core/model/mesh_closure.h"
#include "core/model/mesh_export.h"
#include "core/model/off_import.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Polygonizes small blobs, writes them as STL, OFF, PLY or OBJ and takes the resulting bytes apart
// to check geometry, winding, normals and colours. Tessellated prepares a blob, PartOf describes
// its triangles to the exporter, and Write returns the finished file as a string. The binary
// formats are then decoded at fixed offsets with F32, and OFF goes back through the importer. A
// part only points into its blob's triangles, so the blob has to stay alive and unchanged until
// Write returns.
std::string Write(const std::vector<MeshExportPart>& parts, MeshExportFormat format) {
    std::FILE* file = std::tmpfile();
    EXPECT_NE(file, nullptr);
    EXPECT_TRUE(WriteMeshFile(file, parts, format, "test"));
    // The stream position after writing serves as the file size, so the writer has to leave the
    // stream open and positioned at its end.
    std::string bytes(static_cast<std::size_t>(std::ftell(file)), '\0');
    std::rewind(file);
    EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), file), bytes.size());
    std::fclose(file);
    return bytes;
}

// One pointer and a count describe the whole mesh, which relies on the set keeping its triangles
// contiguous from At(0) on.
MeshExportPart PartOf(const LBlob& blob) {
    return {"Blob", &blob.triangles->At(0), static_cast<std::size_t>(blob.triangles->Count())};
}

// Takes the blob over and hands it back, so a newly made one can be wrapped in a single
// expression. The parameters have to be set before Tessellate, which works from them.
std::unique_ptr<LBlob> Tessellated(std::unique_ptr<LBlob> blob, float cell, int decompose) {
    blob->SetParameters(decompose, cell, 30, 0, 0, 0);
    blob->Tessellate();
    return blob;
}

// The volume a closed mesh encloses, positive when it is wound counter-clockwise seen from
// outside in a right-handed frame.
double Volume(const std::vector<std::array<float, 9>>& facets) {
    // Adds a . (b x c) for each facet, six times the signed volume of the tetrahedron it forms
    // with the origin. The facet (1,0,0), (0,1,0), (0,0,1) adds 1, a volume of 1/6. On a closed
    // mesh the parts outside the surface cancel, so the origin need not lie inside.
    double sum = 0;
    for (const auto& f : facets) {
        const double a[3] = {f[0], f[1], f[2]}, b[3] = {f[3], f[4], f[5]},
                     c[3] = {f[6], f[7], f[8]};
        sum += a[0] * (b[1] * c[2] - b[2] * c[1]) + a[1] * (b[2] * c[0] - b[0] * c[2]) +
               a[2] * (b[0] * c[1] - b[1] * c[0]);
    }
    return sum / 6.0;
}

// Assembles a little-endian float by shifts, so the result does not depend on the host's byte
// order: 00 00 80 3F becomes 0x3F800000, which is 1.0.
float F32(const std::string& bytes, std::size_t at) {
    std::uint32_t bits = 0;
    for (int k = 0; k < 4; ++k) {
        // The step through unsigned char keeps a byte of 0x80 or more from being sign-extended and
        // setting all the higher bits.
        bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + k])) << (8 * k);
    }
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The default blob's volume, as the issue measured it on a whole surface.
TEST(MeshExport, StlIsClosedOutwardAndEnclosesTheBlob) {
    for (int decompose : {0, 1}) {
        auto blob = Tessellated(MakeDefaultBlob(), 0.05f, decompose);
        const std::string stl = Write({PartOf(*blob)}, MeshExportFormat::Stl);
        const std::uint32_t count = static_cast<std::uint32_t>(blob->triangles->Count());
        // Binary STL has an 80-byte header and a 4-byte count, then 50 bytes per facet: twelve
        // floats and a 2-byte attribute. Two facets make 184 bytes.
        ASSERT_EQ(stl.size(), 84u + 50u * count);
        std::vector<std::array<float, 9>> facets;
        std::vector<LTriangle> asTriangles;
        int normalsAgree = 0;
        for (std::uint32_t n = 0; n < count; ++n) {
            const std::size_t at = 84 + 50 * n;
            std::array<float, 9> f;
            for (int k = 0; k < 9; ++k) {
                // The first 12 bytes of a record are its normal, so the corners start after them;
                // k = 3, the second corner's x, is at offset 24.
                f[k] = F32(stl, at + 12 + 4 * k);
            }
            facets.push_back(f);
            LTriangle t = {};
            // The closure check takes LTriangle, so the positions from the file are copied into
            // one whose normals stay zero.
            std::memcpy(t.positions, f.data(), sizeof t.positions);
            asTriangles.push_back(t);
            const float e1[3] = {f[3] - f[0], f[4] - f[1], f[5] - f[2]};
            const float e2[3] = {f[6] - f[0], f[7] - f[1], f[8] - f[2]};
            const float cross[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                                    e1[0] * e2[1] - e1[1] * e2[0]};
            float dot = 0;
            for (int a = 0; a < 3; ++a) {
                dot += cross[a] * F32(stl, at + 4 * a);
            }
            // A zero product counts as agreement, so a facet without area does not fail the test.
            normalsAgree += dot >= 0 ? 1 : 0;
        }
        EXPECT_TRUE(CheckClosure(asTriangles.data(), asTriangles.size()).Closed());
        EXPECT_EQ(normalsAgree, static_cast<int>(count));
        // Inward winding would give about -9.67, so this checks the direction as well as the size.
        EXPECT_NEAR(Volume(facets), 9.67, 0.1) << decompose;
    }
}

// OFF through Import OFF: the same positions in the same place, and the shape closed.
TEST(MeshExport, OffRoundTripsThroughImportOffIntoTheSamePlace) {
    auto blob = Tessellated(MakeDefaultBlob(), 0.1f, 0);
    std::istringstream in(Write({PartOf(*blob)}, MeshExportFormat::Off));
    const MeshImportResult imported = ImportOff(in);
    ASSERT_TRUE(imported.ok) << imported.message;
    ASSERT_EQ(imported.triangles.size(), static_cast<std::size_t>(blob->triangles->Count()));
    // Counts how many corners use each position. Comparing the two maps is exact, so a coordinate
    // rounded on its way through the file would show up as a different key.
    std::map<std::array<float, 3>, int> original, back;
    for (int n = 0; n < blob->triangles->Count(); ++n) {
        for (int v = 0; v < 3; ++v) {
            const float* p = blob->triangles->At(n).positions[v];
            ++original[{p[0], p[1], p[2]}];
            const float* q = imported.triangles[n].positions[v];
            ++back[{q[0], q[1], q[2]}];
        }
    }
    EXPECT_EQ(original, back);
    EXPECT_TRUE(CheckClosure(imported.triangles.data(), imported.triangles.size()).Closed());
    // The import's normals, made from its faces, point the way the blob's gradients do.
    int agree = 0;
    for (std::size_t n = 0; n < imported.triangles.size(); ++n) {
        const float* mine = blob->triangles->At(static_cast<int>(n)).normals[0];
        const float* theirs = imported.triangles[n].normals[0];
        // Triangle n is compared with triangle n, so the order has to survive the round trip too.
        // For unit normals, a product above 0.5 means they are less than 60 degrees apart.
        agree += mine[0] * theirs[0] + mine[1] * theirs[1] + mine[2] * theirs[2] > 0.5f;
    }
    EXPECT_EQ(agree, static_cast<int>(imported.triangles.size()));
}

// A mirrored lattice (negative cell) winds the other way with inward normals; the file
// still comes out wound outward with outward normals.
TEST(MeshExport, MirroredLatticeIsTurnedOutward) {
    auto blob = std::make_unique<LBlob>(6.0f);
    blob->AddField(0, 0, 0, 1, 1, 1, 1);
    blob = Tessellated(std::move(blob), -0.1f, 0);
    ASSERT_GT(blob->triangles->Count(), 100);
    const std::string ply = Write({PartOf(*blob)}, MeshExportFormat::Ply);
    const std::size_t header = ply.find("end_header\n");
    ASSERT_NE(header, std::string::npos);
    std::istringstream lines(ply.substr(0, header));
    std::string word, line;
    std::size_t vertices = 0, faces = 0;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        words >> word;
        if (word == "element") {
            words >> word;
            (word == "vertex" ? vertices : faces) = 0;
            // A header line such as "element vertex 120" sets vertices to 120; an element of
            // another name is taken as the faces.
            words >> (word == "vertex" ? vertices : faces);
        }
    }
    // The 11 characters of "end_header" and its newline are skipped; the binary data starts right
    // after them.
    const std::size_t body = header + 11;
    // A vertex is six floats, position then normal, 24 bytes. A face is a count byte and three
    // 4-byte indices, 13 bytes.
    ASSERT_EQ(ply.size(), body + vertices * 24 + faces * 13);
    std::vector<std::array<float, 9>> facets;
    int outwardNormals = 0;
    for (std::size_t f = 0; f < faces; ++f) {
        const std::size_t at = body + vertices * 24 + f * 13;
        ASSERT_EQ(ply[at], 3);
        std::array<float, 9> facet;
        for (int v = 0; v < 3; ++v) {
            std::uint32_t index = 0;
            for (int k = 0; k < 4; ++k) {
                // Corner v's index starts 1 + 4v bytes into the face, past the count byte, so
                // corner 2 is at offset 9.
                index |=
                    static_cast<std::uint32_t>(static_cast<unsigned char>(ply[at + 1 + 4 * v + k]))
                    << (8 * k);
            }
            // Has to come before the index is used to compute offsets into the file's bytes.
            ASSERT_LT(index, vertices);
            float dot = 0;
            for (int a = 0; a < 3; ++a) {
                facet[3 * v + a] = F32(ply, body + index * 24 + 4 * a);
                // The only field is centred on the origin, so an outward normal has a positive
                // product with its own position.
                dot += facet[3 * v + a] * F32(ply, body + index * 24 + 12 + 4 * a);
            }
            outwardNormals += dot > 0 ? 1 : 0;
        }
        facets.push_back(facet);
    }
    EXPECT_GT(Volume(facets), 0.0);
    EXPECT_EQ(outwardNormals, static_cast<int>(3 * faces));
}

// OBJ: one object per part, indices counting from 1 across the file, normals per vertex.
TEST(MeshExport, ObjNumbersVerticesAcrossParts) {
    auto a = Tessellated(MakeDefaultBlob(), 0.2f, 0);
    auto single = std::make_unique<LBlob>(6.0f);
    single->AddField(-3, 0, 0, 1, 1, 1, 1);
    auto b = Tessellated(std::move(single), 0.2f, 0);
    const std::string obj = Write({PartOf(*a), PartOf(*b)}, MeshExportFormat::Obj);
    std::istringstream lines(obj);
    std::string line;
    int objects = 0, v = 0, vn = 0, f = 0, highest = 0;
    while (std::getline(lines, line)) {
        if (line.rfind("o ", 0) == 0) {
            ++objects;
        } else if (line.rfind("v ", 0) == 0) {
            ++v;
        } else if (line.rfind("vn ", 0) == 0) {
            ++vn;
        } else if (line.rfind("f ", 0) == 0) {
            ++f;
            int i[6];
            // A result of 6 means that all three corners have the form position//normal.
            ASSERT_EQ(std::sscanf(line.c_str(), "f %d//%d %d//%d %d//%d", &i[0], &i[1], &i[2],
                                  &i[3], &i[4], &i[5]),
                      6);
            for (int k : i) {
                ASSERT_GE(k, 1);
                highest = std::max(highest, k);
            }
        }
    }
    EXPECT_EQ(objects, 2);
    EXPECT_EQ(v, vn);
    // Shows that numbering continues into the second part: with parts of 100 and 60 vertices the
    // highest index is 160, while restarting at 1 would give 100.
    EXPECT_EQ(highest, v);
    EXPECT_EQ(f, a->triangles->Count() + b->triangles->Count());
}

// A two-coloured blob's PLY carries red, green and blue bytes per vertex, its OBJ three
// numbers after each position; a blob of the default colour writes neither.
TEST(MeshExport, PlyAndObjCarryVertexColoursOnlyWhenTheModelHasThem) {
    auto blob = std::make_unique<LBlob>(2.0f);
    blob->AddField(-0.6f, 0, 0, 1, 1, 1, 1, 0xFF0000);
    blob->AddField(0.6f, 0, 0, 1, 1, 1, 1, 0x0000FF);
    blob = Tessellated(std::move(blob), 0.1f, 0);
    MeshExportPart part = PartOf(*blob);
    const std::vector<std::array<float, 3>> colours = MeshExportColours(*blob->triangles);
    ASSERT_EQ(colours.size(), 3 * part.count);
    // The part borrows this array, one colour per triangle corner, so the vector has to outlive
    // both writes below.
    part.colours = colours.data();

    const std::string ply = Write({part}, MeshExportFormat::Ply);
    // Pins the property order that the offsets below rely on: colour bytes after the normal and
    // last in the vertex.
    EXPECT_NE(ply.find("property float nz\nproperty uchar red\nproperty uchar green\n"
                       "property uchar blue\nelement face"),
              std::string::npos);
    const std::size_t body = ply.find("end_header\n") + 11;
    // Skips the 15 characters of the label; stoul then stops at the end of the number.
    const std::size_t vertexCount = std::stoul(ply.substr(ply.find("element vertex ") + 15));
    constexpr std::size_t kVertexBytes = 6 * 4 + 3;
    int red = 0, blue = 0;
    for (std::size_t v = 0; v < vertexCount; ++v) {
        const std::size_t at = body + v * kVertexBytes;
        const float x = F32(ply, at);
        const auto r = static_cast<unsigned char>(ply[at + 24]);
        const auto g = static_cast<unsigned char>(ply[at + 25]);
        const auto b = static_cast<unsigned char>(ply[at + 26]);
        // Neither field has any green, so no blend of the two may show some.
        EXPECT_EQ(g, 0);
        // File x is model x: the red field is centred at x = 0.6, the blue one at -0.6.
        if (x > 1.2f) {
            EXPECT_GT(r, 240) << x;
            ++red;
        } else if (x < -1.2f) {
            EXPECT_GT(b, 240) << x;
            ++blue;
        }
    }
    // The colour checks above run only for vertices near the ends, so this makes sure that enough
    // of them were reached.
    EXPECT_GT(red, 10);
    EXPECT_GT(blue, 10);
    // The faces follow the vertices whole: 13 bytes each.
    const std::size_t faces = std::stoul(ply.substr(ply.find("element face ") + 13));
    EXPECT_EQ(ply.size(), body + vertexCount * kVertexBytes + faces * 13);

    const std::string obj = Write({part}, MeshExportFormat::Obj);
    std::istringstream lines(obj);
    std::string line;
    int vertices = 0;
    while (std::getline(lines, line)) {
        if (line.rfind("v ", 0) != 0) {
            continue;
        }
        std::istringstream numbers(line.substr(2));
        double x, y, z, r, g, b;
        // OBJ colours are fractions from 0 to 1, not bytes; the 0.94 below corresponds to about
        // 240 of 255.
        ASSERT_TRUE(numbers >> x >> y >> z >> r >> g >> b) << line;
        EXPECT_GE(r, 0.0);
        EXPECT_LE(r, 1.0);
        EXPECT_EQ(g, 0.0);
        if (x > 1.2) {
            EXPECT_GT(r, 0.94) << line;
        }
        ++vertices;
    }
    // Both formats have to share corners between triangles alike, giving the same number of
    // vertices.
    EXPECT_EQ(static_cast<std::size_t>(vertices), vertexCount);

    auto plain = Tessellated(MakeDefaultBlob(), 0.2f, 0);
    EXPECT_TRUE(MeshExportColours(*plain->triangles).empty());
    EXPECT_EQ(Write({PartOf(*plain)}, MeshExportFormat::Ply).find("red"), std::string::npos);
    const std::string plainObj = Write({PartOf(*plain)}, MeshExportFormat::Obj);
    const std::size_t v = plainObj.find("\nv ");
    ASSERT_NE(v, std::string::npos);
    // Cuts out the numbers of the first vertex line. The search from v + 1 passes the newline that
    // was matched: with it at 10 and the next at 18, five characters from 13 are taken, such as "1
    // 2 3".
    std::istringstream first(plainObj.substr(v + 3, plainObj.find('\n', v + 1) - v - 3));
    double a, b, c, extra;
    EXPECT_TRUE(first >> a >> b >> c);
    EXPECT_FALSE(first >> extra) << "no colour after a plain vertex";
}

} // namespace
