// Mesh objects: listed, retessellated from their stored triangles, passed by picking, and
// kept through saving, reopening and export.

#include "core/model/model_file.h"
#include "core/model/off_import.h"
#include "core/model/pov_export.h"
#include "sharing_models.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Meshes built from shared triangles go into an LObjectList and are then described, drawn, picked,
// saved and exported through it. The list is retessellated before drawing or export, since that is
// when a mesh's stored triangles are copied into its working set. Blobs appear beside meshes where
// a test has to show that the two kinds are treated differently.
TEST(MeshObject, DescribesItselfAndRefillsItsTrianglesOnRetessellation) {
    LObjectList list;
    LObject* mesh = list.Add(std::make_unique<LMesh>(sharing::SquareMesh(), "square.off"));
    std::string line;
    mesh->Describe(line);
    EXPECT_EQ(line, "Mesh\t2(T)\t[Show]\tsquare.off");
    mesh->ToggleShown();
    mesh->Describe(line);
    EXPECT_EQ(line, "Mesh\t2(T)\t[Hide]\tsquare.off");
    list.RetessellateAll();
    list.RetessellateAll(); // cleared first, not doubled
    ASSERT_EQ(mesh->triangles->Count(), 2);
    EXPECT_EQ(mesh->triangles->At(1).positions[2][1], 1.0f);
}

// Counts the calls that bring three vertices of kind 7 with normals and passes over the rest, so
// that the total can be held against the mesh's two triangles.
class CountingRecorder : public G3dPrimitiveRecorder {
public:
    void OnPrimitive(int kind, int vertexCount, const float*, int, const float* normals, int,
                     const float*, int) override {
        filled += kind == 7 && vertexCount == 3 && normals != nullptr;
    }
    int filled = 0;
};

TEST(MeshObject, DrawsItsTrianglesWhileShownAndNothingWhileHidden) {
    LObjectList list;
    LObject* mesh = list.Add(std::make_unique<LMesh>(sharing::SquareMesh(), "square.off"));
    list.RetessellateAll();
    G3dGC gc = G3dCreateGC(nullptr);
    CountingRecorder recorder;
    G3dSetPrimitiveRecorder(gc, &recorder);
    list.DrawSolid(gc);
    EXPECT_EQ(recorder.filled, 2);
    mesh->ToggleShown();
    list.DrawSolid(gc);
    // The recorder is never reset, so an unchanged total means that the second draw added nothing.
    EXPECT_EQ(recorder.filled, 2);
    G3dDeleteGC(gc);
}

TEST(MeshObject, PickingPassesMeshesBy) {
    LObjectList list;
    list.Add(std::make_unique<LMesh>(sharing::SquareMesh(), "square.off"));
    const float line[6] = {0, 0, -10, 0, 0, 1};
    EXPECT_EQ(list.PickField(line), nullptr);
    EXPECT_EQ(list.NearestField(line), nullptr);
    std::unique_ptr<LField> field = std::make_unique<LField>();
    // With only a mesh in the list there is no blob to take the field, so the call has to return
    // null.
    EXPECT_EQ(list.AddFieldToShownBlob(field), nullptr);
    // The same line finds a field once a blob is present, which shows that the null results above
    // were due to the mesh and not to the line.
    LObject* blob = list.Add(MakeDefaultBlob());
    LField* picked = list.NearestField(line);
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->owner, blob);
}

TEST(MeshObject, ImportedMeshSurvivesSaveReopenAndExport) {
    MeshImportResult imported = ImportOffFile(PEBBLE_TEST_DATA_DIR "/mesh/cube.off");
    ASSERT_TRUE(imported.ok) << imported.message;
    LObjectList list;
    list.Add(MakeDefaultBlob());
    list.Add(std::make_unique<LMesh>(
        std::make_shared<const MeshTriangles>(std::move(imported.triangles)), "cube.off"));
    // One stream serves for both directions: the reader starts at the beginning of what the writer
    // put in.
    std::stringstream file;
    ASSERT_TRUE(WriteModel(file, list).ok);
    LObjectList reopened;
    const ModelFileResult read = ReadModel(file, reopened);
    ASSERT_TRUE(read.ok) << read.message;
    EXPECT_TRUE(ModelContent::Take(reopened) == ModelContent::Take(list));
    // Order is kept, so the mesh is again second. The cast checks that it came back as an LMesh
    // and not just as some object.
    auto* mesh = dynamic_cast<LMesh*>(reopened.At(1));
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->sourceName, "cube.off");

    reopened.RetessellateAll();
    reopened.At(0)->ToggleShown(); // only the mesh goes out
    std::ostringstream scene;
    const PovExportResult exported = WritePovScene(scene, reopened, PovView{});
    ASSERT_TRUE(exported.ok) << exported.message;
    EXPECT_EQ(exported.meshes, 1);
    // A cube's six square faces, two triangles each, make 12.
    EXPECT_EQ(exported.triangles, 12);
    EXPECT_NE(scene.str().find("// Mesh\nmesh {"), std::string::npos);
    EXPECT_EQ(scene.str().find("// Blob"), std::string::npos);
}

} // namespace
