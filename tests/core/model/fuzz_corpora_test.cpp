// The fuzzers' kept corpora of model files and of OFF, DXF, OBJ, STL and PLY meshes,
// replayed: each input ends in a clean result, and a model file that reads writes back to
// what it read.

#include "core/model/dxf_import.h"
#include "core/model/model_file.h"
#include "core/model/obj_import.h"
#include "core/model/off_import.h"
#include "core/model/ply_import.h"
#include "core/model/stl_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Both tests list their inputs with Corpus, load each one with Contents and hand the bytes to a
// reader through a string stream. A missing folder gives an empty list instead of an exception,
// and the size check at the start of each run turns that into a failure. The paths are sorted
// because directory iteration has no set order. The nested SCOPED_TRACE calls name the input in
// hand when a check fails.
std::vector<std::filesystem::path> Corpus(const std::string& folder) {
    std::vector<std::filesystem::path> files;
    const std::filesystem::path dir = std::filesystem::path(PEBBLE_TEST_DATA_DIR) / folder;
    if (std::filesystem::exists(dir)) {
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string Contents(const std::filesystem::path& path) {
    // Binary mode keeps carriage returns and other control bytes as stored on platforms that
    // translate text.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(FuzzCorpora, ModelFilesReadCleanlyAndWriteBackAsRead) {
    const auto files = Corpus("model/fuzz_corpus");
    EXPECT_GT(files.size(), 20u);
    int read = 0;
    for (const auto& path : files) {
        SCOPED_TRACE(path.filename().string());
        std::istringstream in(Contents(path));
        ModelContent first;
        // A refused input is an accepted outcome; only those that read go on to the round trip.
        if (!ReadModelContent(in, first).ok) {
            continue;
        }
        ++read;
        std::ostringstream out;
        ASSERT_TRUE(WriteModelContent(out, first).ok);
        std::istringstream again(out.str());
        ModelContent second;
        ASSERT_TRUE(ReadModelContent(again, second).ok);
        // Compares the parsed contents, not the text, so the writer may lay a file out differently
        // from the input.
        EXPECT_TRUE(first == second);
    }
    // Without this the test would pass with every input refused and nothing compared.
    EXPECT_GT(read, 0) << "some of the corpus is a model";
}

TEST(FuzzCorpora, MeshFilesImportCleanly) {
    struct Importer {
        const char* folder;
        MeshImportResult (*import)(std::istream&);
    };
    for (const Importer& importer : {Importer{"mesh/fuzz_corpus/off", &ImportOff},
                                     Importer{"mesh/fuzz_corpus/dxf", &ImportDxf},
                                     Importer{"mesh/fuzz_corpus/obj", &ImportObj},
                                     Importer{"mesh/fuzz_corpus/stl", &ImportStl},
                                     Importer{"mesh/fuzz_corpus/ply", &ImportPly}}) {
        SCOPED_TRACE(importer.folder);
        const auto files = Corpus(importer.folder);
        EXPECT_GT(files.size(), 20u);
        for (const auto& path : files) {
            SCOPED_TRACE(path.filename().string());
            std::istringstream in(Contents(path));
            const MeshImportResult result = importer.import(in);
            if (!result.ok) {
                // A refusal has to give a reason and leave no partial mesh behind.
                EXPECT_FALSE(result.message.empty());
                EXPECT_TRUE(result.triangles.empty());
                EXPECT_TRUE(result.colours.empty());
                continue;
            }
            ASSERT_FALSE(result.triangles.empty());
            // Colours are absent or one per triangle corner: 2 triangles need 6.
            ASSERT_TRUE(result.colours.empty() ||
                        result.colours.size() == 3 * result.triangles.size());
            for (const LTriangle& t : result.triangles) {
                for (int k = 0; k < 9; ++k) {
                    // Steps through the 3 x 3 array as nine floats in a row, so k = 5 is
                    // positions[1][2].
                    ASSERT_TRUE(std::isfinite((&t.positions[0][0])[k]));
                    ASSERT_TRUE(std::isfinite((&t.normals[0][0])[k]));
                }
            }
        }
    }
}

} // namespace
