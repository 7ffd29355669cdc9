// BMP: hand-built files for the header kinds, layouts and compressions, and the writer.

#include "image_test_helpers.h"

#include "core/image/bmp_image.h"
#include "core/image/dib_format.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace test_image;

namespace {

struct BmpSpec {
    std::uint32_t headerSize = 40;
    std::int32_t width = 3;
    std::int32_t height = 2;
    unsigned bits = 24;
    std::uint32_t compression = 0;
    std::uint32_t clrUsed = 0;
    std::vector<std::uint32_t> masks; // written after a 40-byte header, inside a longer one
    std::vector<std::uint32_t> table; // 0x00RRGGBB
    std::uint32_t gap = 0;            // bytes between the table and the pixel data
    Bytes pixels;                     // as stored in the file
    std::int64_t fileSize = -1;       // bfSize; -1: the real size
};

Bytes MakeBmp(const BmpSpec& s) {
    Bytes info;
    U32(info, s.headerSize);
    U32(info, static_cast<std::uint32_t>(s.width));
    U32(info, static_cast<std::uint32_t>(s.height));
    U16(info, 1);
    U16(info, s.bits);
    U32(info, s.compression);
    U32(info, 0);
    U32(info, 2835);
    U32(info, 2835);
    U32(info, s.clrUsed);
    U32(info, 0);
    for (std::uint32_t m : s.masks) {
        U32(info, m);
    }
    while (info.size() < s.headerSize) {
        U8(info, 0);
    }
    for (std::uint32_t c : s.table) {
        U8(info, c), U8(info, c >> 8), U8(info, c >> 16), U8(info, 0);
    }
    info.insert(info.end(), s.gap, 0xEE);
    const std::uint32_t offBits = static_cast<std::uint32_t>(14 + info.size());
    info.insert(info.end(), s.pixels.begin(), s.pixels.end());
    Bytes file{'B', 'M'};
    U32(file, s.fileSize < 0 ? static_cast<std::uint32_t>(14 + info.size())
                             : static_cast<std::uint32_t>(s.fileSize));
    U32(file, 0);
    U32(file, offBits);
    file.insert(file.end(), info.begin(), info.end());
    return file;
}

// Rows of a 3 x 2 24-bit picture: top row red, green, blue; bottom row white, black, grey.
Bytes Rows24(bool topDown) {
    Bytes top{0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0};
    Bytes bottom{255, 255, 255, 0, 0, 0, 128, 128, 128, 0, 0, 0};
    // Both rows in one list: GCC 12 sees a false overflow in growing a vector by insert.
    const Bytes& first = topDown ? top : bottom;
    const Bytes& second = topDown ? bottom : top;
    Bytes rows(first.size() + second.size());
    std::copy(second.begin(), second.end(), std::copy(first.begin(), first.end(), rows.begin()));
    return rows;
}

const std::vector<std::uint32_t> kExpected24{Rgb(255, 0, 0), Rgb(0, 255, 0),
                                             Rgb(0, 0, 255), Rgb(255, 255, 255),
                                             Rgb(0, 0, 0),   Rgb(128, 128, 128)};

std::unique_ptr<BMPImage> Read(const Bytes& file, int expected = 1) {
    auto image = std::make_unique<BMPImage>();
    EXPECT_EQ(image->ReadMemory(file.data(), file.size()), expected);
    return image;
}

// Every kind of file that reads must also save as a plain BMP with the same pixels.
void ExpectSavesTheSame(BMPImage& image) {
    const std::string path = TempPath("bmp_roundtrip.bmp");
    ASSERT_EQ(image.Write(path), 1);
    BMPImage back;
    ASSERT_EQ(back.Read(path), 1);
    EXPECT_EQ(Pixels(back).pixels, Pixels(image).pixels);
    EXPECT_EQ(img::GetU32(back.Data()->dib), 40u);
    img::RgbPicture theirs;
    bool installed = false;
    if (ImageMagickPixels(path, theirs, installed) || installed) {
        // Programs differ by one level in how they round 5- and 6-bit channels (Pillow, like
        // us, truncates; ImageMagick rounds), so colours may differ by 1 per channel.
        const std::vector<std::uint32_t> ours = Pixels(image).pixels;
        ASSERT_EQ(theirs.pixels.size(), ours.size());
        for (std::size_t i = 0; i < ours.size(); ++i) {
            for (int shift : {0, 8, 16}) {
                int a = static_cast<int>(ours[i] >> shift & 255),
                    b = static_cast<int>(theirs.pixels[i] >> shift & 255);
                EXPECT_LE(std::abs(a - b), 1) << "ImageMagick reads pixel " << i << " otherwise";
            }
        }
    }
}

struct LayoutCase {
    const char* name;
    BmpSpec spec;
    // Grey at 5 bits is 16 of 31, which scales to 131 of 255; at 6 bits 32 of 63 is 129.
    std::uint32_t grey = Rgb(128, 128, 128);
};

class BmpLayouts : public testing::TestWithParam<LayoutCase> {};

TEST_P(BmpLayouts, ShowTheRightPixelsAndSaveAsPlainBmp) {
    auto image = Read(MakeBmp(GetParam().spec));
    ASSERT_EQ(image->Width(), 3);
    ASSERT_EQ(image->Height(), 2);
    std::vector<std::uint32_t> expected = kExpected24;
    expected[5] = GetParam().grey;
    EXPECT_EQ(Pixels(*image).pixels, expected);
    ExpectSavesTheSame(*image);
}

BmpSpec Spec24(std::uint32_t headerSize, bool topDown, std::uint32_t gap) {
    BmpSpec s;
    s.headerSize = headerSize;
    s.height = topDown ? -2 : 2;
    s.gap = gap;
    s.pixels = Rows24(topDown);
    return s;
}

// The 3 x 2 picture as 16-bit 5-6-5 bit fields (levels that survive 5 and 6 bits exactly).
BmpSpec Spec565(std::uint32_t headerSize) {
    BmpSpec s;
    s.headerSize = headerSize;
    s.bits = 16;
    s.compression = 3;
    s.masks = {0xF800, 0x07E0, 0x001F};
    for (unsigned v :
         std::initializer_list<unsigned>{0xFFFF, 0x0000, 0x8410, 0, 0xF800, 0x07E0, 0x001F, 0}) {
        U16(s.pixels, v);
    }
    return s;
}

BmpSpec Spec32(std::uint32_t compression, std::uint32_t headerSize) {
    BmpSpec s;
    s.headerSize = headerSize;
    s.bits = 32;
    s.compression = compression;
    if (compression == 3) {
        s.masks = {0x0000FF00, 0x00FF0000, 0xFF000000}; // red, green, blue high in the word
    }
    const std::uint32_t colors[6] = {0xFFFFFF, 0x000000, 0x808080, 0xFF0000, 0x00FF00, 0x0000FF};
    for (std::uint32_t c : colors) {
        std::uint32_t r = c >> 16 & 255, g = c >> 8 & 255, b = c & 255;
        U32(s.pixels,
            compression == 3 ? r << 8 | g << 16 | b << 24 : r << 16 | g << 8 | b | 0x7F000000u);
    }
    return s;
}

BmpSpec Spec555Plain() {
    BmpSpec s;
    s.bits = 16;
    for (unsigned v :
         std::initializer_list<unsigned>{0x7FFF, 0x0000, 0x4210, 0, 0x7C00, 0x03E0, 0x001F, 0}) {
        U16(s.pixels, v);
    }
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BmpLayouts,
    testing::Values(LayoutCase{"plain_24", Spec24(40, false, 0)},
                    LayoutCase{"top_down", Spec24(40, true, 0)},
                    LayoutCase{"pixel_data_after_a_gap", Spec24(40, false, 10)},
                    LayoutCase{"v4_header", Spec24(108, false, 0)},
                    LayoutCase{"v5_header_top_down_gap", Spec24(124, true, 6)},
                    LayoutCase{"bitfields_565_after_40", Spec565(40), Rgb(131, 129, 131)},
                    LayoutCase{"bitfields_565_v4", Spec565(108), Rgb(131, 129, 131)},
                    LayoutCase{"plain_555", Spec555Plain(), Rgb(131, 131, 131)},
                    LayoutCase{"plain_32", Spec32(0, 40)},
                    LayoutCase{"bitfields_32_v5", Spec32(3, 124)}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST(Bmp, EightBitV4HeaderFindsItsColourTable) {
    BmpSpec s;
    s.headerSize = 108;
    s.bits = 8;
    s.clrUsed = 3;
    s.table = {0xFF0000, 0x00FF00, 0x0000FF};
    s.pixels = {2, 1, 0, 0, 0, 1, 2, 0};
    auto image = Read(MakeBmp(s));
    EXPECT_EQ(image->ColorCount(), 3u);
    EXPECT_EQ(Pixels(*image).pixels,
              (std::vector<std::uint32_t>{Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255),
                                          Rgb(0, 0, 255), Rgb(0, 255, 0), Rgb(255, 0, 0)}));
    ExpectSavesTheSame(*image);
}

// RLE8: a run, end of line, an absolute run (padded), a delta, end of picture. Pixels the
// data skips stay index 0.
TEST(Bmp, RunLengthEightBit) {
    BmpSpec s;
    s.width = 5;
    s.height = 3;
    s.bits = 8;
    s.compression = 1;
    s.clrUsed = 4;
    s.table = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
    s.pixels = {2, 1, 0, 0,       // bottom row: 1 1, end of line
                0, 3, 2, 3, 2, 0, // row 1: absolute 2 3 2, padded
                0, 2, 1, 1,       // move right 1, up 1: row 2, x 4
                1, 3, 0, 1};      // one pixel 3, end of picture
    auto image = Read(MakeBmp(s));
    const auto red = Rgb(255, 0, 0), green = Rgb(0, 255, 0), blue = Rgb(0, 0, 255),
               k = Rgb(0, 0, 0);
    EXPECT_EQ(Pixels(*image).pixels, (std::vector<std::uint32_t>{k, k, k, k, blue,         // top
                                                                 green, blue, green, k, k, // middle
                                                                 red, red, k, k, k}));     // bottom
    ExpectSavesTheSame(*image);
}

TEST(Bmp, RunLengthFourBit) {
    BmpSpec s;
    s.width = 5;
    s.height = 1;
    s.bits = 4;
    s.compression = 2;
    s.clrUsed = 3;
    s.table = {0x000000, 0xFF0000, 0x00FF00};
    s.pixels = {3, 0x12, 0, 3, 0x21, 0x20, 0, 1}; // 1 2 1, then absolute 2 1 (odd count)
    auto image = Read(MakeBmp(s));
    const auto red = Rgb(255, 0, 0), green = Rgb(0, 255, 0);
    EXPECT_EQ(Pixels(*image).pixels, (std::vector<std::uint32_t>{red, green, red, green, red}));
    ExpectSavesTheSame(*image);
}

TEST(Bmp, RefusedFiles) {
    BmpSpec plain = Spec24(40, false, 0);
    Bytes notBm = MakeBmp(plain);
    notBm[0] = 'X';
    BmpSpec zeroSize = plain;
    zeroSize.fileSize = 0;
    BmpSpec core = plain;
    core.headerSize = 12;
    BmpSpec shortHeader = plain;
    shortHeader.headerSize = 20;
    BmpSpec jpeg = plain;
    jpeg.compression = 4;
    BmpSpec twoBit = plain;
    twoBit.bits = 2;
    BmpSpec rleTopDown = Spec24(40, true, 0);
    rleTopDown.bits = 8;
    rleTopDown.compression = 1;
    BmpSpec wide = plain;
    wide.width = 70000;
    for (const Bytes& file : {notBm, MakeBmp(zeroSize), MakeBmp(core), MakeBmp(shortHeader),
                              MakeBmp(jpeg), MakeBmp(twoBit), MakeBmp(rleTopDown), MakeBmp(wide)}) {
        auto image = Read(file, 0);
        EXPECT_EQ(image->Width(), 0);
        EXPECT_EQ(image->Data()->dib, nullptr);
    }
}

TEST(Bmp, ClrUsedSetsTheTableSize) {
    BmpSpec s;
    s.bits = 8;
    s.clrUsed = 20;
    s.table.assign(20, 0x102030);
    s.pixels.assign(8, 19);
    auto image = Read(MakeBmp(s));
    EXPECT_EQ(image->ColorCount(), 20u);
    EXPECT_EQ(Pixels(*image).At(2, 1), Rgb(0x10, 0x20, 0x30));
}

TEST(Bmp, FileShorterThanItsHeaderSaysKeepsZeroRows) {
    Bytes file = MakeBmp(Spec24(40, false, 0));
    // The top row is missing. (erase, since GCC 12 sees a false overflow in resize here.)
    file.erase(file.end() - 12, file.end());
    auto image = Read(file);
    auto pixels = Pixels(*image);
    EXPECT_EQ(pixels.At(0, 0), Rgb(0, 0, 0));
    EXPECT_EQ(pixels.At(0, 1), Rgb(255, 255, 255));
}

TEST(BmpWriter, FileHeaderFields) {
    struct Case {
        unsigned bits;
        std::uint32_t offBits;
    };
    for (Case c : {Case{1, 62}, Case{4, 118}, Case{8, 1078}, Case{24, 54}}) {
        SCOPED_TRACE(c.bits);
        BmpSpec s = Spec24(40, false, 0);
        s.bits = c.bits;
        s.table.assign(c.bits <= 8 ? 1u << c.bits : 0, 0);
        s.fileSize = 5000; // saving writes the size from the picture, not this
        auto image = Read(MakeBmp(s));
        const std::string path = TempPath("header.bmp");
        ASSERT_EQ(image->Write(path), 1);
        Bytes saved = LoadFile(path);
        ASSERT_GE(saved.size(), 54u);
        EXPECT_EQ(img::GetU32(saved.data() + 10), c.offBits);
        EXPECT_EQ(img::GetU32(saved.data() + 2), c.offBits + 2 * image->Data()->rowBytes);
        EXPECT_EQ(saved.size(), img::GetU32(saved.data() + 2));
        EXPECT_EQ(img::GetU16(saved.data() + 6), 0);
    }
}

TEST(BmpWriter, EmptyPictureWritesNoFile) {
    BMPImage image;
    const std::string path = TempPath("never.bmp");
    std::filesystem::remove(path);
    EXPECT_EQ(image.Write(path), 0);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(BmpWriter, WriteErrorsAreReported) {
    auto image = Read(MakeBmp(Spec24(40, false, 0)));
    EXPECT_EQ(image->Write("/nonexistent-dir/x.bmp"), 0);
    if (std::filesystem::exists("/dev/full")) {
        EXPECT_EQ(image->Write("/dev/full"), 0);
    }
}

} // namespace
