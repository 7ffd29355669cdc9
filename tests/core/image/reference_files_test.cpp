// Files made by other programs (tests/data/make_fixtures.sh): each must read with the
// reader its extension chooses and give the pixels Pillow decoded from it; saved as BMP
// and read back it must give them again.

#include "image_test_helpers.h"

#include "core/image/bmp_image.h"
#include "core/image/dib_format.h"
#include "core/image/image_format.h"
#include "core/image/tif_image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace test_image;

namespace {

// Compares the readers with pixels that other programs decoded. ReferenceFixtures lists the
// pictures that have a PPM of the same stem beside them, and those names become the parameters of
// the ReferenceFile tests. One test reads and compares; the other goes through a saved BMP and has
// ImageMagick decode that file as well. The plain tests at the end cover byte-for-byte writing and
// a refused TIFF.
std::vector<std::string> ReferenceFixtures() {
    std::vector<std::string> names;
    // The iterator does not enter subfolders, and it throws if the folder is missing.
    for (const auto& entry : std::filesystem::directory_iterator(DataPath(""))) {
        std::filesystem::path path = entry.path();
        std::filesystem::path ppm = path;
        ppm.replace_extension(".ppm");
        if (path.extension() != ".ppm" && std::filesystem::exists(ppm)) {
            names.push_back(path.filename().string());
        }
    }
    // Directory order is unspecified; sorting keeps the order of the tests stable.
    std::sort(names.begin(), names.end());
    return names;
}

std::string Stem(const std::string& name) {
    return name.substr(0, name.rfind('.'));
}

void ExpectSamePixels(const img::RgbPicture& want, const img::RgbPicture& got) {
    // Sizes come first so that At stays inside both pictures. A failed ASSERT leaves only this
    // helper, and the calling test goes on.
    ASSERT_EQ(want.width, got.width);
    ASSERT_EQ(want.height, got.height);
    for (std::uint32_t y = 0; y < want.height; ++y) {
        for (std::uint32_t x = 0; x < want.width; ++x) {
            ASSERT_EQ(want.At(x, y), got.At(x, y)) << "pixel " << x << "," << y;
        }
    }
}

class ReferenceFile : public testing::TestWithParam<std::string> {};

TEST_P(ReferenceFile, ReadsThePixelsAnotherProgramDecodes) {
    const std::string path = DataPath(GetParam());
    img::RgbPicture want;
    ASSERT_TRUE(LoadPpm(DataPath(Stem(GetParam()) + ".ppm"), want));
    std::unique_ptr<Image> image = img::MakeImageForFile(path);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->Read(path), 1);
    ExpectSamePixels(want, Pixels(*image));
}

TEST_P(ReferenceFile, SavesAsBmpWithTheSamePixels) {
    const std::string path = DataPath(GetParam());
    img::RgbPicture want;
    ASSERT_TRUE(LoadPpm(DataPath(Stem(GetParam()) + ".ppm"), want));
    std::unique_ptr<Image> image = img::MakeImageForFile(path);
    ASSERT_EQ(image->Read(path), 1);
    // The image has the class its extension chose, so a separate BMPImage does the writing.
    BMPImage writer;
    writer.ShareData(*image);
    const std::string out = TempPath(Stem(GetParam()) + "_saved.bmp");
    ASSERT_EQ(writer.Write(out), 1);
    BMPImage back;
    ASSERT_EQ(back.Read(out), 1);
    ExpectSamePixels(want, Pixels(back));

    // Another program must read the saved file the same way.
    img::RgbPicture theirs;
    bool installed = false;
    const bool decoded = ImageMagickPixels(out, theirs, installed);
    // Tested before decoded, since a missing program also gives false. By now the round trip above
    // has been checked, so a skip loses only the outside opinion.
    if (!installed) {
        GTEST_SKIP() << "ImageMagick is not installed";
    }
    ASSERT_TRUE(decoded);
    ExpectSamePixels(want, theirs);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ReferenceFile, testing::ValuesIn(ReferenceFixtures()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // bmp_1bit.bmp becomes bmp_1bit_bmp. Keeping the extension separates
                             // fixtures that share a stem.
                             std::string name = info.param;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

TEST(ReferenceFile, PlainBmpPassesThroughByteForByte) {
    for (const char* name : {"bmp_1bit.bmp", "bmp_4bit.bmp", "bmp_8bit.bmp", "bmp_24bit.bmp",
                             "bmp_pillow_8bit.bmp", "bmp_pillow_24bit.bmp"}) {
        SCOPED_TRACE(name);
        const Bytes file = LoadFile(DataPath(name));
        BMPImage image;
        ASSERT_EQ(image.ReadMemory(file.data(), file.size()), 1);
        // The block is everything after the 14-byte file header. This check must come first, or
        // std::equal could run past the end of the file.
        ASSERT_GE(file.size(), 14 + image.Data()->dibSize);
        EXPECT_TRUE(std::equal(file.begin() + 14,
                               file.begin() + 14 + static_cast<long>(image.Data()->dibSize),
                               image.Data()->dib));
        const std::string out = TempPath("passthrough.bmp");
        ASSERT_EQ(image.Write(out), 1);
        // The expected file ends where the block does, so bytes trailing the pixels are not
        // written back. The comparison includes the file header.
        EXPECT_EQ(LoadFile(out), Bytes(file.begin(), file.begin() + 14 +
                                                         static_cast<long>(image.Data()->dibSize)));
    }
}

TEST(ReferenceFile, LzwTiffIsRefused) {
    TIFImage image;
    EXPECT_EQ(image.Read(DataPath("tif_lzw_refused.tif")), 0);
    EXPECT_EQ(image.Width(), 0);
}

} // namespace
