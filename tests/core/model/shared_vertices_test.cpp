// A tessellation keeps which corners are one vertex, and a mesh file numbered from there
// is byte for byte the file a weld of equal positions gives, whatever the blob: coloured,
// carved, tetrahedral, in several pieces. A set whose triangles changed otherwise falls
// back to the weld.

#include "core/model/blob.h"
#include "core/model/fast_object_set.h"
#include "core/model/mesh_export.h"
#include "core/model/mesh_report.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Five small blobs are tessellated and each is written in six formats twice, once with the shared
// vertices its tessellation kept and once with that pointer cleared, so that the writer has to
// weld. The two files must match byte for byte, and their reports piece by piece. A second test
// follows one set through adding, truncating, clearing and flushing to see when the shared
// vertices are dropped and when they return.
constexpr std::uint32_t kRed = 0xFF0000, kBlue = 0x0000FF;

std::string Write(const std::vector<MeshExportPart>& parts, MeshExportFormat format,
                  MeshExportReport& report) {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* memory = open_memstream(&buffer, &size);
    EXPECT_TRUE(WriteMeshFile(memory, parts, format, "test", &report));
    // The buffer pointer and size are final only once the memory stream is closed, so the copy
    // comes after this. The buffer is malloc'd memory that passes to the caller, hence the free.
    std::fclose(memory);
    // Built with an explicit length because the binary formats can hold zero bytes.
    std::string bytes(buffer, size);
    std::free(buffer);
    return bytes;
}

std::unique_ptr<LBlob> Blob(int decompose, float cell) {
    auto blob = std::make_unique<LBlob>(6.0f);
    blob->SetParameters(decompose, cell, 40, 0, 0, 0);
    return blob;
}

struct Model {
    const char* name;
    std::unique_ptr<LBlob> blob;
    // The number of separate pieces the export report must list, one unless a model says
    // otherwise.
    std::size_t pieces = 1;
};

std::vector<Model> Models() {
    std::vector<Model> models;
    auto joined = Blob(0, 0.08f);
    joined->AddField(-0.3f, 0, 0, 1, 1, 1, 1);
    joined->AddField(0.3f, 0, 0, 1, 1, 1, 1);
    models.push_back({"two fields joined", std::move(joined)});
    // A lone field of strength 1 at threshold 6 gives a sphere of radius sqrt(1/6), about 0.41.
    // Centres 1.2 apart therefore leave a gap and two pieces, while the pair above, 0.6 apart,
    // merges into one.
    auto coloured = Blob(0, 0.06f);
    coloured->AddField(-0.6f, 0, 0, 1, 1, 1, 1, kRed);
    coloured->AddField(0.6f, 0, 0, 1, 1, 1, 1, kBlue);
    models.push_back({"coloured", std::move(coloured), 2});
    auto carved = Blob(0, 0.05f);
    carved->AddField(0, 0, 0, 1, 1, 1, 1);
    carved->AddField(-1.1f, 0, 0, 0.25f, 1, 1, 1, kDefaultFieldColour, true);
    models.push_back({"carved", std::move(carved)});
    auto tetra = Blob(1, 0.1f);
    tetra->AddField(0, 0, 0, 1, 1, 0.6f, 1);
    models.push_back({"tetrahedral", std::move(tetra)});
    auto apart = Blob(0, 0.1f);
    apart->AddField(-2, 0, 0, 1, 1, 1, 1);
    apart->AddField(2, 0, 0, 1, 1, 1, 1);
    models.push_back({"two fields far apart", std::move(apart), 2});
    // Tessellation waits until every field and parameter is set, since the triangles reflect the
    // blob as it stands at the call.
    for (Model& model : models) {
        model.blob->Tessellate();
    }
    return models;
}

TEST(SharedVertices, FilesFromTheTessellationsVerticesEqualTheWeldedFiles) {
    const MeshExportFormat formats[] = {MeshExportFormat::Obj, MeshExportFormat::Stl,
                                        MeshExportFormat::Ply, MeshExportFormat::Off,
                                        MeshExportFormat::Glb, MeshExportFormat::ThreeMf};
    for (const Model& model : Models()) {
        SCOPED_TRACE(model.name);
        const FastObjectSet& set = *model.blob->triangles;
        ASSERT_GT(set.Count(), 0);
        const std::vector<std::array<float, 3>> colours = MeshExportColours(set);
        const MeshExportPart shared =
            MeshExportPartOf("Blob1", set, colours.empty() ? nullptr : colours.data());
        ASSERT_NE(shared.shared, nullptr);
        // The copy differs from the original in this one pointer, so any difference between the
        // files comes from the vertex numbering.
        MeshExportPart welded = shared;
        welded.shared = nullptr;
        for (MeshExportFormat format : formats) {
            SCOPED_TRACE(MeshExportFormatExtension(format));
            MeshExportReport fromShared, fromWeld;
            EXPECT_EQ(Write({shared}, format, fromShared), Write({welded}, format, fromWeld));
            // Both counts are asserted before the loop because p indexes both lists.
            ASSERT_EQ(fromShared.pieces.size(), model.pieces);
            ASSERT_EQ(fromWeld.pieces.size(), model.pieces);
            for (std::size_t p = 0; p < fromShared.pieces.size(); ++p) {
                EXPECT_EQ(fromShared.pieces[p].edges, fromWeld.pieces[p].edges);
                EXPECT_EQ(fromShared.pieces[p].eulerCharacteristic,
                          fromWeld.pieces[p].eulerCharacteristic);
            }
            EXPECT_TRUE(fromShared.AllSound());
        }
        // Only the model with two field colours may yield a colour table; for the others it is
        // empty and the part gets null.
        EXPECT_EQ(colours.empty(), std::string(model.name) != "coloured");
    }
}

TEST(SharedVertices, KeptOnlyWhileTheSetHoldsOneRunsTriangles) {
    auto blob = Blob(0, 0.1f);
    blob->AddField(0, 0, 0, 1, 1, 1, 1);
    blob->Tessellate();
    FastObjectSet& set = *blob->triangles;
    ASSERT_NE(set.Shared(), nullptr);
    EXPECT_EQ(set.Shared()->Faces().size(), static_cast<std::size_t>(set.Count()));
    // Taken by value, so that Add is not handed a reference into the set it is changing.
    const LTriangle extra = set.At(0);
    ASSERT_TRUE(set.Add(extra));
    EXPECT_EQ(set.Shared(), nullptr) << "a triangle from elsewhere";
    // The count is back to that of the run, yet the shared vertices stay dropped: a matching count
    // does not restore them.
    set.Truncate(set.Count() - 1);
    EXPECT_EQ(set.Shared(), nullptr) << "forgotten once triangles were taken away";
    // A new tessellation keeps them again, and an emptied set has none.
    blob->ClearTriangles();
    blob->Tessellate();
    ASSERT_NE(blob->triangles->Shared(), nullptr);
    blob->triangles->Flush();
    EXPECT_EQ(blob->triangles->Shared(), nullptr);
}

} // namespace
