// Model files on disk: a missing file is an empty model, an unreadable one is refused, and
// a failed save keeps the old file.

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

TEST(ModelFileIo, SavedModelReopensAndLeavesNothingBeside) {
    const fs::path folder = Folder();
    const std::string path = (folder / "three.qmd").string();
    LObjectList saved;
    sharing::BuildSeveralObjects(saved);
    ASSERT_TRUE(WriteModelFile(path, saved).ok);
    // Saving again replaces the file.
    saved.DestroyAt(0);
    ASSERT_TRUE(WriteModelFile(path, saved).ok);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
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

TEST(ModelFileIo, FailedSaveKeepsTheOldFileAndRemovesThePartOne) {
    const fs::path folder = Folder();
    LObjectList list;
    list.Add(MakeDefaultBlob());
    // The name is taken by a folder that holds something: the rename cannot replace it.
    const fs::path taken = folder / "taken.qmd";
    fs::create_directories(taken / "inside");
    const ModelFileResult written = WriteModelFile(taken.string(), list);
    EXPECT_FALSE(written.ok);
    EXPECT_EQ(written.message.rfind("the file could not be put in place", 0), 0u)
        << written.message;
    EXPECT_TRUE(fs::is_directory(taken / "inside"));
    EXPECT_FALSE(fs::exists(folder / "taken.qmd.saving"));
    // A folder that does not exist.
    EXPECT_EQ(WriteModelFile((folder / "none" / "a.qmd").string(), list).message,
              "the file cannot be written there");
}

} // namespace
