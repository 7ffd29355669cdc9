// A mesh file and its report are made on several threads, chunk by chunk: the bytes and the
// report's every line are the same from 1, 2, 3 and 8 threads, for a plain, a coloured and
// a two-piece blob, and for a report of many pieces whose faces are mixed together.

#include "core/model/blob.h"
#include "core/model/mesh_export.h"
#include "core/model/mesh_report.h"
#include "core/model/polygonizer_threads.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

struct ThreadsGuard {
    ~ThreadsGuard() { SetPolygonizerThreads(0); }
};

// The file's bytes, then a line a piece of its report.
std::string Written(const std::vector<MeshExportPart>& parts, const char* format) {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* memory = open_memstream(&buffer, &size);
    MeshExportReport report;
    MeshExportFormat file{};
    const bool triangleList = std::string(format) == "tri";
    EXPECT_TRUE(triangleList || MeshExportFormatFromName(format, file));
    EXPECT_TRUE(triangleList ? WriteTriangleText(memory, parts, &report)
                             : WriteMeshFile(memory, parts, file, "test", &report));
    std::fclose(memory);
    std::string bytes(buffer, size);
    std::free(buffer);
    for (std::size_t n = 0; n < report.pieces.size(); ++n) {
        bytes += '\n';
        bytes += PieceLine(report.pieces[n], static_cast<int>(n) + 1);
    }
    return bytes;
}

struct Model {
    const char* name;
    std::unique_ptr<LBlob> blob;
    std::size_t pieces;
};

// Each well over the size from which a mesh is shared out, in several chunks a thread.
std::vector<Model> Models() {
    std::vector<Model> models;
    auto plain = std::make_unique<LBlob>(6.0f);
    plain->AddField(0, 0, 0, 1, 1, 0.6f, 1);
    plain->SetParameters(0, 0.01f, 400, 0, 0, 0);
    models.push_back({"plain", std::move(plain), 1});
    auto coloured = std::make_unique<LBlob>(6.0f);
    coloured->AddField(-0.3f, 0, 0, 1, 1, 1, 1, 0xFF0000);
    coloured->AddField(0.3f, 0, 0, 1, 1, 1, 1, 0x0000FF);
    coloured->SetParameters(0, 0.012f, 400, 0, 0, 0);
    models.push_back({"coloured", std::move(coloured), 1});
    auto apart = std::make_unique<LBlob>(6.0f);
    apart->AddField(-0.7f, 0, 0, 1, 1, 1, 1, 0x00FF00);
    apart->AddField(0.7f, 0, 0, 1, 1, 1, 1);
    apart->SetParameters(0, 0.011f, 400, 0, 0, 0);
    models.push_back({"two pieces", std::move(apart), 2});
    return models;
}

TEST(MeshThreads, SameFileAndReportFromAnyNumberOfThreads) {
    const ThreadsGuard guard;
    for (Model& model : Models()) {
        SCOPED_TRACE(model.name);
        SetPolygonizerThreads(1);
        model.blob->Tessellate();
        const FastObjectSet& set = *model.blob->triangles;
        ASSERT_GT(set.Count(), 80000);
        const std::vector<std::array<float, 3>> colours = MeshExportColours(set);
        const std::vector<MeshExportPart> parts = {
            MeshExportPartOf("Blob1", set, colours.empty() ? nullptr : colours.data())};
        for (const char* format : {"stl", "ply", "obj", "off", "glb", "3mf", "tri"}) {
            SCOPED_TRACE(format);
            SetPolygonizerThreads(1);
            const std::string once = Written(parts, format);
            EXPECT_NE(once.find(model.pieces == 1 ? "piece 1: " : "piece 2: "), std::string::npos);
            EXPECT_EQ(once.find("piece " + std::to_string(model.pieces + 1)), std::string::npos);
            EXPECT_NE(once.find("closed, consistently wound, genus 0"), std::string::npos);
            for (int threads : {2, 3, 8}) {
                SetPolygonizerThreads(threads);
                EXPECT_TRUE(Written(parts, format) == once) << threads << " threads differ";
            }
        }
    }
}

// Many small closed pieces, their faces dealt out across every chunk: each piece is still
// found whole, and its sums are the same from one thread and from several.
TEST(MeshThreads, ManyMixedPiecesReportAlike) {
    const ThreadsGuard guard;
    constexpr std::uint32_t kPieces = 20000;
    // A tetrahedron wound outward, each at its own place.
    const std::array<std::uint32_t, 3> kFaces[] = {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {0, 3, 2}};
    MeshFilePart part;
    part.name = "Tetrahedra";
    for (std::uint32_t p = 0; p < kPieces; ++p) {
        const float x = static_cast<float>(p % 200) * 2.0f, y = static_cast<float>(p / 200) * 2.0f;
        part.positions.push_back({x, y, 0});
        part.positions.push_back({x + 1, y, 0});
        part.positions.push_back({x, y + 1, 0});
        part.positions.push_back({x, y, 1});
        part.normals.resize(part.positions.size(), {0, 0, 1});
    }
    // Face k of every piece before face k + 1 of any: no chunk holds a piece whole.
    for (const auto& face : kFaces) {
        for (std::uint32_t p = 0; p < kPieces; ++p) {
            part.faces.push_back({4 * p + face[0], 4 * p + face[1], 4 * p + face[2]});
        }
    }
    std::vector<std::string> lines;
    for (int threads : {1, 2, 3, 8}) {
        SCOPED_TRACE(threads);
        SetPolygonizerThreads(threads);
        const MeshExportReport report = ReportMesh({part});
        ASSERT_EQ(report.pieces.size(), kPieces);
        EXPECT_TRUE(report.AllSound());
        std::string text;
        for (std::size_t n = 0; n < report.pieces.size(); n += 997) {
            EXPECT_EQ(report.pieces[n].Genus(), 0);
            EXPECT_EQ(report.pieces[n].triangles, 4);
            EXPECT_NEAR(report.pieces[n].volume, 1.0 / 6.0, 1e-9);
            text += PieceLine(report.pieces[n], static_cast<int>(n) + 1);
            text += '\n';
        }
        lines.push_back(text);
        EXPECT_EQ(lines.back(), lines.front());
    }
}

} // namespace
