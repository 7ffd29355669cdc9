// polygonize and render over a model file and imported meshes: every shown object (blobs
// at their own volume values, meshes as they are) goes into the one file, a blob comes
// only from --field or --default-blob, glb and 3mf are written, and each piece is reported.

#include "core/model/mesh_export.h"
#include "core/model/model_file.h"
#include "core/model/sharing_models.h"
#include "tools/tool_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

using tooltest::ReadAll;
using tooltest::ToolRun;

// Runs pebble-tool over saved model files and imported meshes and compares its output with what
// the library gives for the same objects. A test saves a model in the fixture's folder, hands the
// path to the tool, then reads the same file through ReadModel to work out the expected triangles.
// Both sides use the same tessellation, so what shows up is a difference in which objects the tool
// takes, in what order and with which settings. The failure cases look only at the exit code and
// the reason given.
class ModelInput : public tooltest::ToolTest {
protected:
    ModelInput() : ToolTest("model_input") {}

    // The shared models' objects (one hidden blob, a blob named oddly, a square mesh).
    std::string SaveModel() {
        LObjectList list;
        sharing::BuildSeveralObjects(list);
        const std::string path = (dir / "several.qmd").string();
        // The stream closes when the function returns, so the file is complete before the tool
        // opens it.
        std::ofstream out(path, std::ios::binary);
        // EXPECT and not ASSERT: an ASSERT returns without a value, which a function returning a
        // string does not allow.
        EXPECT_TRUE(WriteModel(out, list).ok);
        return path;
    }
};

// What Export Mesh writes for the shown objects of the model at path, as OFF.
std::string LibraryOff(const std::string& path, bool withDefaultBlob) {
    LObjectList list;
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(ReadModel(in, list).ok);
    if (withDefaultBlob) {
        // Shaped by the blob options as given: --cell 0.9.
        auto blob = MakeDefaultBlob();
        // The cell size has to equal the --cell that the polygonize test passes; the model's own
        // blobs keep the values read from the file.
        blob->SetParameters(0, 0.9f, 20, 0, 0, 0);
        // Added last, so its triangles follow those of the model's objects; the byte comparison
        // depends on that order.
        list.Add(std::move(blob));
    }
    // The parts below point into the triangle arrays, so everything is tessellated before the
    // first pointer is taken.
    list.RetessellateAll();
    std::vector<MeshExportPart> parts;
    for (int n = 0; n < list.Count(); ++n) {
        const LObject* object = list.At(n);
        // An object without triangles has no element 0 to point at, so it is left out like a
        // hidden one.
        if (object->IsShown() != 0 && object->triangles->Count() > 0) {
            parts.push_back({"", &object->triangles->At(0),
                             static_cast<std::size_t>(object->triangles->Count())});
        }
    }
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* memory = open_memstream(&buffer, &size);
    EXPECT_TRUE(WriteMeshFile(memory, parts, MeshExportFormat::Off, ""));
    // open_memstream settles buffer and size only on a flush or close, so the stream is closed
    // before they are read. The buffer then belongs to the caller and is freed after the copy.
    std::fclose(memory);
    std::string bytes(buffer, size);
    std::free(buffer);
    return bytes;
}

TEST_F(ModelInput, PolygonizeWritesEveryShownObjectOfTheModel) {
    const std::string model = SaveModel();
    const struct {
        const char* extra;
        bool defaultBlob;
    } cases[] = {{"", false}, {" --default-blob", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extra);
        const ToolRun run = RunTool("polygonize --model '" + model + "' --cell 0.9" + c.extra +
                                    " --out '" + (dir / "all.off").string() + "'");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::string written = ReadAll(dir / "all.off");
        const std::string expected = LibraryOff(model, c.defaultBlob);
        // Compared as a bool so that a failure prints two lines and not two whole meshes. "OFF"
        // and its newline fill characters 0 to 3, so the search from 4 finds the end of the second
        // line, the one with the counts.
        EXPECT_TRUE(written == expected) << "--cell shapes only the blob of the blob options: "
                                         << written.substr(0, written.find('\n', 4)) << " against "
                                         << expected.substr(0, expected.find('\n', 4));
        // One line a piece, named as Export Mesh names the objects.
        EXPECT_NE(run.err.find("\nBlob1 piece 1: "), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("\nBlob2 piece 1: "), std::string::npos) << run.err;
        // Checks both ways: the Blob3 line must be there with --default-blob and absent without
        // it.
        EXPECT_EQ(run.err.find("\nBlob3 piece 1: ") != std::string::npos, c.defaultBlob) << run.err;
        // The square's two triangles share the diagonal; its four sides have one triangle each and
        // are the open edges.
        EXPECT_NE(run.err.find("\nMesh1 piece 1: 2 triangles, open (4 edges)"), std::string::npos)
            << run.err;
    }
}

TEST_F(ModelInput, ImportsGoIntoGlbAnd3mfBesideABlob) {
    const std::string cube = PEBBLE_TEST_DATA_DIR "/mesh/cube_quads.obj";
    for (const char* name : {"pair.glb", "pair.3mf"}) {
        SCOPED_TRACE(name);
        const ToolRun run =
            RunTool("polygonize --import '" + cube + "' --field 3,0,0,1,1,1,1 --out '" +
                    (dir / name).string() + "'");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::string bytes = ReadAll(dir / name);
        // A glb file starts with the letters glTF; a 3mf file is a zip package and starts with PK
        // and the bytes 3 and 4.
        EXPECT_EQ(bytes.substr(0, 4), std::string(name).ends_with("glb") ? "glTF" : "PK\3\4");
        EXPECT_NE(run.err.find("cube_quads.obj: left out: materials, object and group names"),
                  std::string::npos)
            << "the OBJ's note";
        // Six quads split in two give 12 triangles, and a cube of side 1 has volume 1 and area 6.
        EXPECT_NE(run.err.find("Mesh1 piece 1: 12 triangles, closed, consistently wound, genus 0, "
                               "volume 1, area 6"),
                  std::string::npos)
            << run.err;
        EXPECT_NE(run.err.find("Blob1 piece 1: "), std::string::npos) << run.err;
    }
}

TEST_F(ModelInput, RenderDrawsTheModelsShownObjects) {
    const std::string model = SaveModel();
    const ToolRun run = RunTool("render --model '" + model + "' --width 64 --height 48 --out '" +
                                (dir / "m.png").string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    LObjectList list;
    std::ifstream in(model, std::ios::binary);
    ASSERT_TRUE(ReadModel(in, list).ok);
    list.RetessellateAll();
    long long shown = 0;
    for (int n = 0; n < list.Count(); ++n) {
        shown += list.At(n)->IsShown() != 0 ? list.At(n)->triangles->Count() : 0;
    }
    // The whole error output is compared, so an extra warning fails the test as much as a wrong
    // count does.
    EXPECT_EQ(run.err, "triangles: " + std::to_string(shown) + "\n");
    // Byte 0 of a PNG file is not a letter; the name stands in bytes 1 to 3.
    EXPECT_EQ(ReadAll(dir / "m.png").substr(1, 3), "PNG");
}

TEST_F(ModelInput, UnreadableModelsAndImportsFailByName) {
    const std::string at = dir.string() + "/";
    {
        // The block closes the stream at its end, so hidden.qmd is fully written before the tool
        // reads it.
        LObjectList list;
        list.Add(MakeDefaultBlob())->ToggleShown();
        std::ofstream out(at + "hidden.qmd", std::ios::binary);
        ASSERT_TRUE(WriteModel(out, list).ok);
    }
    // These arguments are well formed but the work cannot be done, hence exit code 1 and not the 2
    // of a usage error. shape.3ds is not created here: the expected reason is its ending, not its
    // absence.
    const struct {
        std::string arguments;
        const char* reason;
    } cases[] = {
        {"polygonize --model " + at + "missing.qmd", "missing.qmd: the file does not exist"},
        {"polygonize --import " + at + "shape.3ds",
         "shape.3ds: only .obj, .stl, .ply, .off and .dxf"},
        {"render --out " + at + "x.png --import " + at + "missing.stl",
         "missing.stl: the file does not exist"},
        {"polygonize --model " + at + "hidden.qmd --out " + at + "none.stl",
         "no shown object has a surface; nothing was written"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ToolRun run = RunTool(c.arguments);
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    }
}

} // namespace
