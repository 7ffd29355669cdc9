// Hostile input: every valid fixture cut at every byte offset, and with bytes flipped at
// random, must end in a clean result: either a picture that converts within its block, or
// a failure that leaves the image empty.

#include "image_test_helpers.h"

#include "core/image/image_memory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

using namespace test_image;

namespace {

std::string Extension(const std::filesystem::path& path) {
    std::string ext = path.extension().string().substr(1);
    for (char& c : ext) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return ext;
}

std::vector<std::filesystem::path> PictureFiles(const std::string& dir) {
    std::vector<std::filesystem::path> files;
    if (!std::filesystem::exists(dir)) {
        return files;
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::string ext = entry.path().extension().string();
        if (ext == ".bmp" || ext == ".gif" || ext == ".pcx" || ext == ".tga" || ext == ".tif") {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// A read ends either in a whole picture or in an empty image.
void ExpectCleanResult(const std::string& ext, const Bytes& bytes) {
    int result = 0;
    std::unique_ptr<Image> image = ReadWith(ext, bytes, result);
    if (result != 0) {
        img::RgbPicture picture;
        ASSERT_TRUE(img::ImageToRgb(*image, picture));
        ASSERT_EQ(picture.width, image->Width());
        ASSERT_EQ(picture.height, image->Height());
    } else {
        ASSERT_EQ(image->Data()->dib, nullptr);
        ASSERT_EQ(image->Width(), 0);
        ASSERT_EQ(image->Height(), 0);
    }
}

TEST(Robustness, EveryTruncationOfEveryFixture) {
    auto files = PictureFiles(DataPath(""));
    ASSERT_GT(files.size(), 40u);
    for (const auto& path : files) {
        SCOPED_TRACE(path.filename().string());
        const Bytes file = LoadFile(path.string());
        for (std::size_t cut = 0; cut < file.size(); ++cut) {
            SCOPED_TRACE(cut);
            ExpectCleanResult(Extension(path),
                              Bytes(file.begin(), file.begin() + static_cast<long>(cut)));
        }
    }
}

TEST(Robustness, RandomByteFlips) {
    std::mt19937 random(20261222);
    for (const auto& path : PictureFiles(DataPath(""))) {
        SCOPED_TRACE(path.filename().string());
        const Bytes file = LoadFile(path.string());
        for (int round = 0; round < 300; ++round) {
            Bytes bytes = file;
            int flips = 1 + static_cast<int>(random() % 4);
            for (int i = 0; i < flips; ++i) {
                bytes[random() % bytes.size()] ^= static_cast<std::uint8_t>(1 + random() % 255);
            }
            ExpectCleanResult(Extension(path), bytes);
        }
    }
}

// An allocation that fails (here: refused by a lowered limit) is a failed read, whichever
// buffer it was, and leaves the image empty.
TEST(Robustness, AllocationFailureIsAFailedRead) {
    const std::size_t limit = img::BufferLimit();
    for (const auto& path : PictureFiles(DataPath(""))) {
        SCOPED_TRACE(path.filename().string());
        const Bytes file = LoadFile(path.string());
        for (std::size_t cap : {std::size_t{16}, std::size_t{100}, std::size_t{400}}) {
            img::SetBufferLimit(cap);
            int result = 0;
            std::unique_ptr<Image> image = ReadWith(Extension(path), file, result);
            img::SetBufferLimit(limit);
            if (result != 0) {
                ASSERT_LE(image->Data()->dibSize, cap);
            } else {
                ASSERT_EQ(image->Data()->dib, nullptr);
            }
        }
        img::SetBufferLimit(limit);
    }
}

// The fuzzers' minimised corpora: inputs that each reached some new corner of a reader.
// Any input a fuzzer finds crashing joins them once it is fixed.
// The file fuzzer's corpus: the first byte of each input picks the format, as in
// fuzz/image_file_fuzzer.cpp; the rest is the file.
TEST(Robustness, FileFuzzCorpusEndsCleanly) {
    const char* const formats[] = {"bmp", "gif", "pcx", "tga", "tif"};
    const std::string dir = DataPath("fuzz_corpus/file");
    ASSERT_TRUE(std::filesystem::exists(dir));
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const Bytes input = LoadFile(entry.path().string());
        if (input.empty()) {
            continue;
        }
        SCOPED_TRACE(entry.path().filename().string());
        ++count;
        ExpectCleanResult(formats[input[0] % 5], Bytes(input.begin() + 1, input.end()));
    }
    EXPECT_GT(count, 20);
}

TEST(Robustness, FuzzCorporaEndCleanly) {
    for (const char* format : {"bmp", "gif", "pcx", "tga", "tif"}) {
        SCOPED_TRACE(format);
        auto files = PictureFiles(DataPath(std::string("fuzz_corpus/") + format));
        EXPECT_GT(files.size(), 20u);
        for (const auto& path : files) {
            SCOPED_TRACE(path.filename().string());
            ExpectCleanResult(format, LoadFile(path.string()));
        }
    }
}

} // namespace
