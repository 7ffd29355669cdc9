// POV-Ray scenes: the camera, light and transform the work view uses, shown objects only,
// and triangles POV-Ray cannot take left out.

#include "core/model/pov_export.h"
#include "core/model/pov_render_args.h"
#include "sharing_models.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace {

// Builds small object lists and views, has WritePovScene write them to a string, and searches that
// text for exact fragments, so digits, spaces and line breaks in the expected strings all count.
// Tests that care about the counts or about success also take the PovExportResult handed out
// beside the text. The last two tests write no scene: they check the argument lists for running
// POV-Ray and the rule for paths that may stand on its command line.
std::string Scene(const LObjectList& list, const PovView& view, PovExportResult* result = nullptr) {
    std::ostringstream out;
    const PovExportResult r = WritePovScene(out, list, view);
    if (result != nullptr) {
        *result = r;
    }
    // The text comes back even when the export was refused, so a test that needs to know must pass
    // result.
    return out.str();
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(PovExport, CameraSpansTheViewWindowWidenedToTheWindowsShape) {
    LObjectList list;
    // The shorter side of the window keeps the 0.16 span and the longer one grows in proportion:
    // 0.16 * 160 / 120 = 0.213333 across for the wide window, 0.16 * 200 / 100 = 0.32 up for the
    // tall one.
    struct Case {
        int width, height;
        const char* right;
        const char* up;
    } cases[] = {
        {160, 120, "right <0.213333, 0, 0>", "up <0, 0.16, 0>"},
        {100, 200, "right <0.16, 0, 0>", "up <0, 0.32, 0>"},
    };
    for (const Case& c : cases) {
        PovView view;
        view.width = c.width;
        view.height = c.height;
        const std::string scene = Scene(list, view);
        EXPECT_TRUE(Has(scene, "location <0, 0, -10>\n  direction <0, 0, 0.4>")) << scene;
        EXPECT_TRUE(Has(scene, c.right)) << scene;
        EXPECT_TRUE(Has(scene, c.up)) << scene;
    }
    // Looking along +x with y up, the right of the picture is -z (right = up x forward).
    PovView turned;
    // A length of 2 still has to print as a direction 0.4 long, so only the heading of the camera
    // vector may count.
    turned.cameraDirection[0] = 2.0f;
    turned.cameraDirection[2] = 0.0f;
    turned.width = turned.height = 100;
    const std::string scene = Scene(list, turned);
    EXPECT_TRUE(Has(scene, "direction <0.4, 0, 0>\n  right <0, 0, -0.16>\n  up <0, 0.16, 0>"))
        << scene;
}

TEST(PovExport, LightMaterialAndBackgroundAreTheWorkViews) {
    LObjectList list;
    const std::string scene = Scene(list, PovView{});
    EXPECT_TRUE(Has(scene, "#version 3.7;\nglobal_settings { assumed_gamma srgb }\n"));
    EXPECT_TRUE(Has(scene, "background { color rgb <0, 0, 0> }"));
    // 70710.678119 is 100000 / sqrt(2): the light stands 100000 from the origin, halfway between
    // straight up and straight back towards the camera side at negative z.
    EXPECT_TRUE(Has(scene, "light_source {\n  <0, 70710.678119, -70710.678119>"));
    // Grey ambient 0.3 as a glow of 0.3 over a layer passing 0.7; blue 0.4 / 0.7 beneath.
    EXPECT_TRUE(Has(scene, "pigment { color rgb <0, 0, 0.571429> }"));
    EXPECT_TRUE(Has(scene, "pigment { color rgbt <1, 1, 1, 0.7> }"));
}

TEST(PovExport, ModelTransformBecomesTheMeshMatrixWithRowsAndColumnsSwapped) {
    LObjectList list;
    list.Add(std::make_unique<LMesh>(sharing::SquareMesh(), "square.off"));
    list.RetessellateAll();
    PovView view;
    // A quarter turn about z that carries +x to +y, then a shift by (1, 2, 3).
    const float m[16] = {0, -1, 0, 1, 1, 0, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1};
    std::copy(m, m + 16, view.transform);
    const std::string scene = Scene(list, view);
    // POV-Ray multiplies row vectors and takes the shift as the last three numbers. The columns of
    // m's upper 3x3 therefore come first, (0, 1, 0), (-1, 0, 0), (0, 0, 1), then (1, 2, 3); the
    // bottom row of m is not written.
    EXPECT_TRUE(Has(scene, "matrix <0, 1, 0, -1, 0, 0, 0, 0, 1, 1, 2, 3>")) << scene;
}

TEST(PovExport, HiddenObjectsAndUnusableTrianglesAreLeftOut) {
    LObjectList list;
    list.Add(MakeDefaultBlob())->ToggleShown();
    // SquareMesh hands out a const mesh, so the bad triangles are added to a copy.
    auto mesh = std::make_shared<MeshTriangles>(*sharing::SquareMesh());
    LTriangle flat = (*mesh)[0];
    flat.positions[1][0] = 1.0f;
    flat.positions[1][1] = 1.0f;
    flat.positions[2][0] = 2.0f;
    flat.positions[2][1] = 2.0f; // three corners on one line
    LTriangle farAway = (*mesh)[0];
    // One coordinate that is not a number must drop the whole triangle, or "nan" would land in the
    // scene text.
    farAway.positions[1][0] = std::nanf("");
    LTriangle noNormal = (*mesh)[1];
    // This triangle has sound corners and only one zero normal, so it is repaired rather than
    // dropped; its other two corners keep their -z normals.
    noNormal.normals[0][2] = 0.0f;
    mesh->insert(mesh->end(), {flat, farAway, noNormal});
    list.Add(std::make_unique<LMesh>(mesh, "bad.off"));
    list.RetessellateAll();

    PovExportResult result;
    const std::string scene = Scene(list, PovView{}, &result);
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(result.meshes, 1);
    // Two triangles of the square and the repaired one make three; flat and farAway are gone.
    EXPECT_EQ(result.triangles, 3);
    EXPECT_FALSE(Has(scene, "// Blob"));
    EXPECT_FALSE(Has(scene, "nan"));
    // The zero normal becomes the face normal of the corners' winding:
    // ((1, 1, 0) - (0, 0, 0)) x ((0, 1, 0) - (0, 0, 0)) = (0, 0, 1).
    EXPECT_TRUE(Has(scene, "smooth_triangle { <0, 0, 0>, <0, 0, 1>, <1, 1, 0>, <0, 0, -1>"))
        << scene;

    // Every object hidden: a scene of camera and light alone, which POV-Ray reads.
    list.At(1)->ToggleShown();
    // Passing the same result again shows that the counts are overwritten, not added to the one
    // mesh from before.
    const std::string empty = Scene(list, PovView{}, &result);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.meshes, 0);
    EXPECT_FALSE(Has(empty, "mesh {"));
}

TEST(PovExport, ViewThatShowsNothingIsRefused) {
    LObjectList list;
    PovView view;
    view.width = 0;
    PovExportResult result;
    Scene(list, view, &result);
    EXPECT_FALSE(result.ok);
    // Starting from a fresh view makes the empty span between left and right the only reason for
    // the second refusal.
    view = PovView{};
    view.viewLeft = view.viewRight;
    Scene(list, view, &result);
    EXPECT_FALSE(result.ok);
}

TEST(PovExport, RenderArgumentsAskForAnUncompressedTargaAtPovRaysOwnGamma) {
    const std::vector<std::string> args =
        PovRenderArguments("a b.pov", "out.tga", 320, 240, 42, true);
    // The quality of 42 comes out as 11, the highest POV-Ray knows, and the final true adds +A0.3
    // for antialiasing. The blank in "a b.pov" needs no quotes because each option is its own
    // element.
    const std::vector<std::string> expected = {"+Ia b.pov", "+Oout.tga", "+W320", "+H240", "+Q11",
                                               "-D",        "-P",        "+FT",   "+A0.3"};
    EXPECT_EQ(args, expected);
    // A user's own script renders with POV-Ray's own gamma handling.
    const std::vector<std::string> script =
        PovScriptRenderArguments("/tmp/p/scene.pov", "/tmp/p/picture.tga", 64, 48, 3);
    const std::vector<std::string> expectedScript = {
        "+I/tmp/p/scene.pov", "+O/tmp/p/picture.tga", "+W64", "+H48", "+Q3", "-D", "-P", "+FT"};
    EXPECT_EQ(script, expectedScript);
}

TEST(PovExport, OnlyPlainPathsMayGoOnPovRaysCommandLine) {
    for (const char* plain : {"/tmp/pebble-render-aB3xYz/scene.pov", "scene.pov", "a_b.c-d"}) {
        EXPECT_TRUE(IsPlainPovPath(plain)) << plain;
    }
    // Each entry breaks the rule in its own way: nothing at all, blanks, quotes, signs such as + ;
    // and =, or bytes outside ASCII. A dash is fine inside a name, as in "a_b.c-d" above, but "-D"
    // would be read as an option.
    for (const char* odd : {"", "/tmp/my model/scene.pov", "/tmp/it's.pov", "x+L..", "-D",
                            "/tmp/\xc3\xbcn.pov", "a\"b", "a;b", "a=b"}) {
        EXPECT_FALSE(IsPlainPovPath(odd)) << odd;
    }
}

} // namespace
