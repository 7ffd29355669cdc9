// Declared sizes a file cannot back: tiny hostile headers that claim huge pictures or
// colour tables are refused, through the path the program opens files by, before anything
// of their size is allocated; a real picture cut short still shows what it holds.

#include "image_test_helpers.h"

#include "core/image/bmp_image.h"
#include "core/image/image_format.h"
#include "core/image/image_memory.h"
#include "core/image/plausible_size.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace test_image;

namespace {

// Checks that the size a header declares is weighed against the length of the file. The hostile
// fixtures go through MakeImageForFile and Read, and the test looks at the result, the peak of
// buffer memory and the reason given. PlausibleSize and PlausibleColorCount are then called
// directly at their limits. CutBmp builds a shortened bitmap that puts a real reader just on
// either side of the same limit, and the last test covers files that cannot be opened or
// recognised.
struct HostileFile {
    const char* name;
    const char* problem; // a part of the reason the reader gives
};

// The texts are searched for within the reason, so an entry may leave out its beginning or end.
const HostileFile kHostileFiles[] = {
    {"bmp_32000x32000_4bit.bmp",
     "BMP: a picture of 32000 x 32000 pixels cannot come from a file of 118 bytes"},
    {"bmp_65535x65000_1bit.bmp",
     "BMP: a picture of 65535 x 65000 pixels cannot come from a file of 66 bytes"},
    {"bmp_100m_colours.bmp", "BMP: 100000000 colours cannot be used at 8 bits per pixel"},
    {"bmp_24bit_100m_colours.bmp", "BMP: 100000000 colours cannot be used at 24 bits per pixel"},
    {"bmp_rle8_5000x5000_end.bmp", "5000 x 5000 pixels cannot come from a file of 64 bytes"},
    {"tga_65535x2700.tga",
     "Targa: a picture of 65535 x 2700 pixels cannot come from a file of 18 bytes"},
    {"gif_20000x20000.gif", "GIF: a picture of 20000 x 20000 pixels cannot come from a file of 34"},
    {"pcx_65535x1000.pcx", "PCX: a picture of 65535 x 1000 pixels cannot come from a file of 128"},
    {"tif_30000x30000.tif",
     "TIFF: a picture of 30000 x 30000 pixels cannot come from a file of 114"},
    {"tif_lzw.tif", "TIFF: LZW compression is not supported"},
};

TEST(PlausibleSize, HostileHeadersAreRefusedBeforeAnyLargeAllocation) {
    for (const HostileFile& file : kHostileFiles) {
        SCOPED_TRACE(file.name);
        const std::string path = DataPath(std::string("hostile/") + file.name);
        // A missing fixture would also make Read return 0 and leave no picture, so its presence is
        // settled first.
        ASSERT_TRUE(std::filesystem::exists(path));
        std::unique_ptr<Image> image = img::MakeImageForFile(path);
        ASSERT_NE(image, nullptr);
        // Reset right before the read, so that the peak belongs to this file alone.
        img::ResetPeakBytes();
        EXPECT_EQ(image->Read(path), 0);
        // The bound is 1 MiB; the 32000 x 32000 picture at 4 bits would take 512,000,000 bytes.
        EXPECT_LT(img::PeakBytes(), std::size_t{1} << 20);
        EXPECT_EQ(image->Data()->dib, nullptr);
        EXPECT_NE(image->Problem().find(file.problem), std::string::npos) << image->Problem();
    }
}

// The rule at its edges: a picture at the always-believed size whatever the file holds,
// and above it, data of exactly kTruncatedShare times what the file backs, and one more.
TEST(PlausibleSize, BoundaryCases) {
    struct Case {
        const char* name;
        std::uint64_t fileBytes;
        std::uint32_t width, height;
        std::uint64_t declared;
        img::CodingLimit coding;
        bool plausible;
    };
    // 20,000,000 pixels, more than the 4096 x 4096 = 16,777,216 that are believed without data. A
    // sixteenth is exactly 1,250,000. For runs, two bytes give at most 255 pixels, so 40,000,000 /
    // 4080 + 1 = 9804 bytes back 1,250,010 pixels, just enough; 100 or so fewer do not. The last
    // two cases use numbers so large that a product wrapping past 64 bits could reverse the
    // answer.
    const std::uint64_t big = 5000ull * 4000;
    const Case cases[] = {
        {"small picture, empty file", 0, 4096, 4096, 4096ull * 4096 * 4, img::kStoredBytes, true},
        {"one pixel over, empty file", 0, 4097, 4096, 4097ull * 4096, img::kStoredBytes, false},
        {"stored, a sixteenth there", big / 16, 5000, 4000, big, img::kStoredBytes, true},
        {"stored, a byte short of a sixteenth", big / 16 - 1, 5000, 4000, big, img::kStoredBytes,
         false},
        {"runs at their best", 2 * big / (255 * 16) + 1, 5000, 4000, big, img::kBmpRunPixels, true},
        {"runs, far too few", 2 * big / (255 * 16) - 100, 5000, 4000, big, img::kBmpRunPixels,
         false},
        {"largest declared, huge file", ~0ull / 64, 65535, 65535, 65535ull * 65535 * 4,
         img::kStoredBytes, true},
        {"largest declared, no file", 0, 0xFFFFFFFFu, 0xFFFFFFFFu, ~0ull, img::kGifLzwPixels,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(img::PlausibleSize(c.fileBytes, c.width, c.height, c.declared, c.coding),
                  c.plausible);
    }
}

TEST(PlausibleSize, ColourCountsUpToWhatTheDepthAddresses) {
    EXPECT_TRUE(img::PlausibleColorCount(256, 8));
    EXPECT_FALSE(img::PlausibleColorCount(257, 8));
    // A count of zero is accepted at any rate here, at one bit per pixel; three exceeds the two
    // colours one bit can address.
    EXPECT_TRUE(img::PlausibleColorCount(0, 1));
    EXPECT_FALSE(img::PlausibleColorCount(3, 1));
}

// A 5000 x 4000 24-bit BMP (above the always-believed size) whose file stops after its
// first rows.
Bytes CutBmp(std::uint32_t rowsKept) {
    // A row is 15,000 bytes, already a multiple of four, so no padding has to be written.
    const std::uint32_t width = 5000, height = 4000, rowBytes = width * 3;
    Bytes file{'B', 'M'};
    // The header states the full length of 60,000,054 bytes however few rows follow.
    U32(file, 54 + rowBytes * height);
    U32(file, 0);
    U32(file, 54);
    for (std::uint32_t v : {40u, width, height}) {
        U32(file, v);
    }
    U16(file, 1);
    U16(file, 24);
    // Six zero fields complete the 40-byte info header; the first of them, compression, means
    // plain stored pixels.
    for (int i = 0; i < 6; ++i) {
        U32(file, 0);
    }
    for (std::uint32_t y = 0; y < rowsKept; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            U8(file, 10), U8(file, 20), U8(file, 30); // blue, green, red
        }
    }
    return file;
}

TEST(PlausibleSize, TruncatedRealPictureStillShowsWhatItHolds) {
    BMPImage held;
    // 250 rows are 3,750,000 bytes, exactly a sixteenth of the 60,000,000 declared.
    const Bytes sixteenth = CutBmp(4000 / 16);
    ASSERT_EQ(held.ReadMemory(sixteenth.data(), sixteenth.size()), 1);
    EXPECT_EQ(held.Width(), 5000);
    EXPECT_EQ(held.Height(), 4000);
    // Rows are stored bottom up and 24-bit colour has no table here, so the bottom row directly
    // follows the 40-byte header.
    const std::uint8_t* bottom = held.Data()->dib + 40;
    EXPECT_EQ(bottom[0], 10);
    EXPECT_EQ(bottom[2], 30);
    EXPECT_EQ(held.Data()->dib[40 + std::size_t{15000} * 3999], 0); // the top row: not there

    BMPImage refused;
    // 248 rows and the headers come to 3,720,054 bytes, below the sixteenth.
    const Bytes tooLittle = CutBmp(4000 / 16 - 2);
    EXPECT_EQ(refused.ReadMemory(tooLittle.data(), tooLittle.size()), 0);
    EXPECT_EQ(refused.Data()->dib, nullptr);
}

TEST(PlausibleSize, FileProblemsAreNamed) {
    // One image serves all the reads, so each failure must replace the reason left by the one
    // before.
    BMPImage image;
    EXPECT_EQ(image.Read(TempPath("no such file.bmp")), 0);
    EXPECT_EQ(image.Problem(), "the file does not exist");
    EXPECT_EQ(image.Read(TempPath("")), 0);
    EXPECT_EQ(image.Problem(), "it is a folder, not a file");
    const std::string text = TempPath("text.bmp");
    ASSERT_TRUE(SaveFile(text, Bytes{'h', 'e', 'l', 'l', 'o'}));
    EXPECT_EQ(image.Read(text), 0);
    EXPECT_EQ(image.Problem(), "not a BMP file");
    if (getuid() != 0) { // root reads whatever the mode says
        std::filesystem::permissions(text, std::filesystem::perms::none);
        EXPECT_EQ(image.Read(text), 0);
        EXPECT_EQ(image.Problem(), "the file cannot be read: Permission denied");
    }
    // Deleting needs rights on the folder, not on the file, so this works even with the mode
    // cleared.
    std::filesystem::remove(text);
}

} // namespace
