// DXF import: 3DFACE entities and polyface meshes with their triangle counts, and
// malformed files refused with what is wrong.

#include "core/model/dxf_import.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

MeshImportResult FromText(const std::string& text) {
    std::istringstream in(text);
    return ImportDxf(in);
}

// Group code and value pairs, one per line each.
std::string Pairs(std::initializer_list<std::pair<int, const char*>> groups) {
    // Each pair takes exactly two lines, the code and then its value. The line numbers expected in
    // the error messages are counted from this layout, so a change here shifts them all.
    std::string text;
    for (const auto& [code, value] : groups) {
        text += "  " + std::to_string(code) + "\n" + value + "\n";
    }
    return text;
}

const std::string kOpen = Pairs({{0, "SECTION"}, {2, "ENTITIES"}});
const std::string kClose = Pairs({{0, "ENDSEC"}, {0, "EOF"}});
// Codes 10, 20, 30 are x, y, z of the first corner, 11, 21, 31 of the second and 12, 22, 32 of the
// third. There is no group 13, so the face has no fourth corner.
const std::string kTriangle = Pairs({{0, "3DFACE"},
                                     {10, "0"},
                                     {20, "0"},
                                     {30, "0"},
                                     {11, "1"},
                                     {21, "0"},
                                     {31, "0"},
                                     {12, "0"},
                                     {22, "1"},
                                     {32, "0"}});

TEST(DxfImport, FixturesGiveTheirTriangleCounts) {
    struct Fixture {
        const char* file;
        std::size_t triangles;
    } fixtures[] = {
        {"faces.dxf", 3},          // a triangle, a quad, a LINE; a face in a block skipped
        {"polyface_cube.dxf", 12}, // eight positions, six quads, some edges invisible
    };
    for (const Fixture& f : fixtures) {
        // The directory macro is a string literal joined to the next one at compile time, so the
        // fixtures are found whatever the working directory is.
        const MeshImportResult r =
            ImportDxfFile(std::string(PEBBLE_TEST_DATA_DIR "/mesh/") + f.file);
        ASSERT_TRUE(r.ok) << f.file << ": " << r.message;
        EXPECT_EQ(r.triangles.size(), f.triangles) << f.file;
    }
}

TEST(DxfImport, PolyfaceCubeKeepsItsCornersWithZNegated) {
    const MeshImportResult r = ImportDxfFile(PEBBLE_TEST_DATA_DIR "/mesh/polyface_cube.dxf");
    ASSERT_TRUE(r.ok) << r.message;
    // The limits start on the wrong sides, so an import without triangles would fail the checks at
    // the end instead of passing by chance.
    float minZ = 1.0f, maxZ = -1.0f;
    for (const LTriangle& t : r.triangles) {
        for (const auto& p : t.positions) {
            minZ = std::min(minZ, p[2]);
            maxZ = std::max(maxZ, p[2]);
        }
    }
    // The expected span runs from -1 to 0 because the importer turns the sign of z; a cube kept as
    // written would span 0 to 1.
    EXPECT_EQ(minZ, -1.0f);
    EXPECT_EQ(maxZ, 0.0f);
}

TEST(DxfImport, FourthCornerMissingOrRepeatedMakesATriangle) {
    // The z groups are left out on purpose, which the importer accepts. The fourth corner, in
    // groups 13 and 23, differs from the third, so the face is split into two triangles.
    const std::string quad = Pairs({{0, "3DFACE"},
                                    {10, "0"},
                                    {20, "0"},
                                    {11, "1"},
                                    {21, "0"},
                                    {12, "1"},
                                    {22, "1"},
                                    {13, "0"},
                                    {23, "1"}});
    EXPECT_EQ(FromText(kOpen + kTriangle + kClose).triangles.size(), 1u);
    EXPECT_EQ(FromText(kOpen + quad + kClose).triangles.size(), 2u);
    // Comments anywhere are passed by.
    EXPECT_EQ(FromText(Pairs({{999, "made by hand"}}) + kOpen + Pairs({{999, "a face"}}) +
                       kTriangle + kClose)
                  .triangles.size(),
              1u);
    // No EOF after the section is accepted.
    EXPECT_EQ(FromText(kOpen + kTriangle + Pairs({{0, "ENDSEC"}})).triangles.size(), 1u);
}

// The message is only the beginning of what the importer must report; the name identifies the case
// when a check fails.
struct Malformed {
    const char* name;
    std::string text;
    const char* message;
};

TEST(DxfImport, MalformedFilesAreRefusedWithWhatIsWrong) {
    const std::string polyline = Pairs({{0, "POLYLINE"},
                                        {70, "64"},
                                        {0, "VERTEX"},
                                        {70, "192"},
                                        {10, "0"},
                                        {20, "0"},
                                        {30, "0"},
                                        {0, "VERTEX"},
                                        {70, "192"},
                                        {10, "1"},
                                        {20, "0"},
                                        {30, "0"},
                                        {0, "VERTEX"},
                                        {70, "192"},
                                        {10, "0"},
                                        {20, "1"},
                                        {30, "0"}});
    const Malformed cases[] = {
        {"binary", "AutoCAD Binary DXF\r\n\x1a", "line 1: binary DXF files are not supported"},
        {"not DXF", "hello\nworld\n", "line 1: expected a group code"},
        {"code without value", kOpen + "  0\n", "line 5: the file ends after a group code"},
        {"cut inside the section", kOpen + kTriangle,
         "line 1: the ENTITIES section is not closed by ENDSEC"},
        {"no entities section", Pairs({{0, "SECTION"}, {2, "HEADER"}, {0, "ENDSEC"}, {0, "EOF"}}),
         "the file has no ENTITIES section"},
        {"nothing to import", kOpen + Pairs({{0, "LINE"}, {10, "0"}, {20, "0"}}) + kClose,
         "the file has no 3DFACE or polyface mesh"},
        {"NaN corner",
         kOpen +
             Pairs({{0, "3DFACE"},
                    {10, "nan"},
                    {20, "0"},
                    {11, "1"},
                    {21, "0"},
                    {12, "0"},
                    {22, "1"}}) +
             kClose,
         "line 8: \"nan\" is not a finite number"},
        {"corner missing",
         kOpen + Pairs({{0, "3DFACE"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}}) + kClose,
         "line 5: 3DFACE lacks group 12"},
        {"polyface not closed", kOpen + polyline + kClose,
         "line 39: expected VERTEX or SEQEND in a polyface mesh"},
        {"polyface cut short", kOpen + polyline,
         "line 5: the polyface mesh is not closed by SEQEND"},
        {"face index out of range",
         kOpen + polyline +
             Pairs({{0, "VERTEX"}, {70, "128"}, {71, "1"}, {72, "2"}, {73, "-4"}, {0, "SEQEND"}}) +
             kClose,
         "line 39: the face refers to vertex 4 of a mesh with 3"},
        {"face number beyond any count",
         kOpen + polyline +
             Pairs({{0, "VERTEX"}, {70, "128"}, {71, "-9223372036854775808"}, {0, "SEQEND"}}) +
             kClose,
         "line 44: \"-9223372036854775808\" is not a vertex number"},
        {"face of two corners",
         kOpen + polyline +
             Pairs({{0, "VERTEX"}, {70, "128"}, {71, "1"}, {72, "2"}, {0, "SEQEND"}}) + kClose,
         "line 39: a polyface face needs at least 3 vertices"},
        {"vertex neither position nor face",
         kOpen + polyline + Pairs({{0, "VERTEX"}, {70, "0"}, {0, "SEQEND"}}) + kClose,
         "line 39: a polyface VERTEX must be a position"},
    };
    for (const Malformed& c : cases) {
        const MeshImportResult r = FromText(c.text);
        EXPECT_FALSE(r.ok) << c.name;
        // A refusal must not hand over the triangles read before the error, as in the section that
        // is cut off after a complete face.
        EXPECT_TRUE(r.triangles.empty()) << c.name;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test and the importer may add details after the expected words.
        EXPECT_EQ(r.message.rfind(c.message, 0), 0u) << c.name << ": " << r.message;
    }
}

} // namespace
