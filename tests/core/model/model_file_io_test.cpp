// Model files on disk: a saved model reads back, a missing file is an empty model and an
// unreadable one is refused.

#include "core/model/model_file_io.h"
#include "sharing_models.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

fs::path Folder() {
    // One folder per test: ctest runs the tests of this file side by side.
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::path folder = fs::path(::testing::TempDir()) / ("pebble_model_file_io_" + test);
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

TEST(ModelFileIo, SavedModelReopens) {
    const fs::path folder = Folder();
    const std::string path = (folder / "three.qmd").string();
    LObjectList saved;
    sharing::BuildSeveralObjects(saved);
    {
        std::ofstream out(path, std::ios::binary);
        ASSERT_TRUE(WriteModel(out, saved).ok);
    }
    LObjectList reopened;
    const ModelFileResult read = ReadModelFile(path, reopened);
    ASSERT_TRUE(read.ok) << read.message;
    EXPECT_TRUE(ModelContent::Take(reopened) == ModelContent::Take(saved));
}

TEST(ModelFileIo, MissingFileIsAnEmptyModelAndAnUnreadableOneIsRefused) {
    const fs::path folder = Folder();
    LObjectList list;
    list.Add(MakeDefaultBlob());
    EXPECT_TRUE(ReadModelFile((folder / "new.qmd").string(), list).ok);
    EXPECT_EQ(list.Count(), 0);
    list.Add(MakeDefaultBlob());
    const ModelFileResult read = ReadModelFile(folder.string(), list); // a folder
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.message, "the file cannot be read");
    EXPECT_EQ(list.Count(), 1);
}

} // namespace
