// 3MF packages read back by lib3mf, the format's reference library: every object with
// its triangles, and a two-colour blob's triangles in its two colours.

#include "core/model/blob.h"
#include "core/model/mesh_export.h"
#include "core/model/three_mf_export.h"

#include <Model/COM/NMR_DLLInterfaces.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using namespace NMR;
using Vec = std::array<float, 3>;

// Counts start at zero and the colours form a set, so corner order and repeats do not matter: a
// blob of two colours leaves two entries however many triangles it has.
struct MeshRead {
    DWORD vertices = 0;
    DWORD triangles = 0;
    std::set<std::uint32_t> colours; // 0xRRGGBB of every triangle corner
};

// Reads the package with lib3mf; false (and why) when it refuses it.
bool ReadBack(std::string package, std::vector<MeshRead>& meshes, std::string& why) {
    PLib3MFModel* model = nullptr;
    if (lib3mf_createmodel(&model) != LIB3MF_OK) {
        why = "no model";
        return false;
    }
    PLib3MFModelReader* reader = nullptr;
    // The && chain stops at the first failure, so the buffer is read only through a reader that
    // was handed out.
    bool good = lib3mf_model_queryreader(model, "3mf", &reader) == LIB3MF_OK &&
                lib3mf_reader_readfrombuffer(reader, reinterpret_cast<BYTE*>(package.data()),
                                             package.size()) == LIB3MF_OK;
    if (!good) {
        why = "lib3mf refused the package";
    }
    PLib3MFModelResourceIterator* iterator = nullptr;
    // Once reading has failed, good skips this query and the loop. The function then still runs
    // down to the releases instead of returning early, so the handles it did get are given back.
    good = good && lib3mf_model_getmeshobjects(model, &iterator) == LIB3MF_OK;
    BOOL more = false;
    // The iterator has to be moved before the first getcurrent as well. The loop ends when the
    // call fails or when more comes back false.
    while (good && lib3mf_resourceiterator_movenext(iterator, &more) == LIB3MF_OK && more) {
        PLib3MFModelResource* resource = nullptr;
        lib3mf_resourceiterator_getcurrent(iterator, &resource);
        MeshRead read;
        lib3mf_meshobject_getvertexcount(resource, &read.vertices);
        lib3mf_meshobject_gettrianglecount(resource, &read.triangles);
        PLib3MFPropertyHandler* properties = nullptr;
        if (lib3mf_meshobject_createpropertyhandler(resource, &properties) == LIB3MF_OK) {
            for (DWORD t = 0; t < read.triangles; ++t) {
                MODELMESH_TRIANGLECOLOR_SRGB colour{};
                if (lib3mf_propertyhandler_getcolor(properties, t, &colour) == LIB3MF_OK) {
                    for (const auto& c : colour.m_Colors) {
                        // Red goes in the top byte and alpha is dropped: red 0, green 128, blue
                        // 255 becomes 0x0080FF.
                        read.colours.insert(std::uint32_t{c.m_Red} << 16 |
                                            std::uint32_t{c.m_Green} << 8 | c.m_Blue);
                    }
                }
            }
            lib3mf_release(properties);
        }
        meshes.push_back(read);
        lib3mf_release(resource);
    }
    // The iterator and the reader stay null when their query was skipped or failed; the model
    // exists by this point on every path.
    if (iterator != nullptr) {
        lib3mf_release(iterator);
    }
    if (reader != nullptr) {
        lib3mf_release(reader);
    }
    lib3mf_release(model);
    return good;
}

std::unique_ptr<LBlob> TwoFieldBlob() {
    // The fields sit at x -0.6 and 0.6, one on each side of the plane where the colour test splits
    // the blob. Tessellate comes last because the tests read the triangles.
    auto blob = std::make_unique<LBlob>(6.0f);
    blob->AddField(-0.6f, 0, 0, 1, 1, 1, 1);
    blob->AddField(0.6f, 0, 0, 1, 1, 1, 1);
    blob->SetParameters(0, 0.15f, 30, 0, 0, 0);
    blob->Tessellate();
    return blob;
}

TEST(ThreeMfReadBack, TwoColourBlobComesBackWithItsTrianglesAndTwoColours) {
    auto blob = TwoFieldBlob();
    const FastObjectSet& set = *blob->triangles;
    std::vector<Vec> colours;
    for (int n = 0; n < set.Count(); ++n) {
        for (int v = 0; v < 3; ++v) {
            // One colour for each corner, in the order of the triangles' corners. A corner at x
            // -0.2 is red and one at x 0 is blue, so a triangle across the plane carries both
            // colours but no blend of them.
            colours.push_back(set.At(n).positions[v][0] < 0 ? Vec{1, 0, 0} : Vec{0, 0.5f, 1});
        }
    }
    // The part points into set and colours instead of holding copies, so both must stay alive and
    // unchanged while MakeMeshFilePart reads it.
    const MeshExportPart part{"Blob1", &set.At(0), static_cast<std::size_t>(set.Count()),
                              colours.data()};
    const MeshFilePart welded = MakeMeshFilePart(part);
    std::string package;
    ASSERT_TRUE(MakeThreeMf({welded}, "test", package));
    std::vector<MeshRead> meshes;
    std::string why;
    ASSERT_TRUE(ReadBack(package, meshes, why)) << why;
    ASSERT_EQ(meshes.size(), 1u);
    EXPECT_EQ(meshes[0].triangles, static_cast<DWORD>(set.Count()));
    // The vertex count is that of the welded part, so corners shared by triangles must not come
    // back as separate vertices.
    EXPECT_EQ(meshes[0].vertices, welded.positions.size());
    // Equality of the sets rules out a third colour as well as a missing one. The green of 0.5 has
    // to arrive as 0x80.
    EXPECT_EQ(meshes[0].colours, (std::set<std::uint32_t>{0xFF0000, 0x0080FF}));
}

TEST(ThreeMfReadBack, EveryObjectIsAMeshOfItsOwn) {
    auto a = TwoFieldBlob();
    auto b = MakeDefaultBlob();
    b->SetParameters(0, 0.3f, 30, 0, 0, 0);
    b->Tessellate();
    std::vector<MeshFilePart> parts;
    // Both parts are named Blob and have no colours, so the checks below tell the objects apart by
    // their order alone.
    for (const LBlob* blob : {a.get(), b.get()}) {
        parts.push_back(MakeMeshFilePart(
            {"Blob", &blob->triangles->At(0), static_cast<std::size_t>(blob->triangles->Count())}));
    }
    std::string package;
    ASSERT_TRUE(MakeThreeMf(parts, "test", package));
    std::vector<MeshRead> meshes;
    std::string why;
    ASSERT_TRUE(ReadBack(package, meshes, why)) << why;
    ASSERT_EQ(meshes.size(), 2u);
    EXPECT_EQ(meshes[0].triangles, static_cast<DWORD>(a->triangles->Count()));
    EXPECT_EQ(meshes[1].triangles, static_cast<DWORD>(b->triangles->Count()));
}

} // namespace
