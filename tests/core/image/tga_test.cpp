// Targa: origins, image IDs, the kinds that read and the kinds that are refused.

#include "image_test_helpers.h"

#include "core/image/tga_image.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace test_image;

namespace {

struct TgaSpec {
    int idLength = 0;
    int mapType = 0;
    int type = 2;
    int width = 2;
    int height = 2;
    int depth = 24;
    int descriptor = 0;
    int mapEntryBits = 0;
    Bytes map;          // the colour map's bytes
    int mapLength = -1; // entries the header declares; -1: as many as the map's bytes hold
    Bytes pixels;
};

Bytes MakeTga(const TgaSpec& s) {
    Bytes b;
    U8(b, s.idLength), U8(b, s.mapType), U8(b, s.type);
    const std::size_t entryBytes = (s.mapEntryBits + 7) / 8;
    const std::size_t mapLength = s.mapLength >= 0  ? static_cast<std::size_t>(s.mapLength)
                                  : entryBytes != 0 ? s.map.size() / entryBytes
                                                    : 0;
    U16(b, 0), U16(b, static_cast<unsigned>(mapLength)), U8(b, s.mapEntryBits);
    U16(b, 0), U16(b, 0), U16(b, s.width), U16(b, s.height);
    U8(b, s.depth), U8(b, s.descriptor);
    for (int i = 0; i < s.idLength; ++i) {
        U8(b, 'A' + i % 26);
    }
    b.insert(b.end(), s.map.begin(), s.map.end());
    b.insert(b.end(), s.pixels.begin(), s.pixels.end());
    return b;
}

const auto kRed = Rgb(255, 0, 0), kGreen = Rgb(0, 255, 0), kBlue = Rgb(0, 0, 255),
           kWhite = Rgb(255, 255, 255);

// The 2 x 2 picture: top row red, green; bottom row blue, white. File rows in file order.
Bytes Rows(bool topFirst) {
    Bytes top{0, 0, 255, 0, 255, 0};
    Bytes bottom{255, 0, 0, 255, 255, 255};
    // Both rows in one list: GCC 12 sees a false overflow in growing a vector by insert.
    const Bytes& first = topFirst ? top : bottom;
    const Bytes& second = topFirst ? bottom : top;
    Bytes rows(first.size() + second.size());
    std::copy(second.begin(), second.end(), std::copy(first.begin(), first.end(), rows.begin()));
    return rows;
}

const std::vector<std::uint32_t> kPicture{kRed, kGreen, kBlue, kWhite};

std::unique_ptr<TGAImage> Read(const Bytes& file, int expected = 1) {
    auto image = std::make_unique<TGAImage>();
    EXPECT_EQ(image->ReadMemory(file.data(), file.size()), expected);
    return image;
}

TEST(Tga, BothOriginsShowUpright) {
    TgaSpec bottomLeft;
    bottomLeft.pixels = Rows(false);
    TgaSpec topLeft;
    topLeft.descriptor = 0x20;
    topLeft.pixels = Rows(true);
    EXPECT_EQ(Pixels(*Read(MakeTga(bottomLeft))).pixels, kPicture);
    EXPECT_EQ(Pixels(*Read(MakeTga(topLeft))).pixels, kPicture);
}

TEST(Tga, RightToLeftRowsAreMirrored) {
    TgaSpec s;
    s.descriptor = 0x30; // top-right origin
    s.pixels = {0, 255, 0, 0, 0, 255, 255, 255, 255, 255, 0, 0};
    EXPECT_EQ(Pixels(*Read(MakeTga(s))).pixels, kPicture);
}

TEST(Tga, ImageIdIsSkipped) {
    for (int id : {30, 200, 255}) {
        TgaSpec s;
        s.idLength = id;
        s.pixels = Rows(false);
        EXPECT_EQ(Pixels(*Read(MakeTga(s))).pixels, kPicture);
    }
}

TEST(Tga, RowBytesArePaddedToFour) {
    for (auto [width, rowBytes] : {std::pair{1, 4u}, std::pair{4, 12u}, std::pair{5, 16u}}) {
        TgaSpec s;
        s.width = width;
        s.height = 1;
        s.pixels.assign(3 * static_cast<std::size_t>(width), 7);
        auto image = Read(MakeTga(s));
        EXPECT_EQ(image->Data()->rowBytes, rowBytes);
    }
}

TEST(Tga, OtherDepthsAndRunLengthReadCorrectly) {
    struct Case {
        const char* name;
        TgaSpec spec;
    };
    TgaSpec d32;
    d32.depth = 32;
    d32.pixels = {255, 0, 0, 9, 255, 255, 255, 9, 0, 0, 255, 9, 0, 255, 0, 9};
    TgaSpec d16;
    d16.depth = 16;
    for (unsigned v : std::initializer_list<unsigned>{0x001F, 0x7FFF, 0x7C00, 0x03E0}) {
        U16(d16.pixels, v);
    }
    TgaSpec rle;
    rle.type = 10;
    rle.width = 2;
    // A raw packet of three pixels runs across the row end, then a run of one.
    rle.pixels = {0x02, 255, 0, 0, 255, 255, 255, 0, 0, 255, 0x80, 0, 255, 0};
    for (const Case& c : {Case{"32 bits", d32}, Case{"16 bits", d16}, Case{"run-length", rle}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Pixels(*Read(MakeTga(c.spec))).pixels, kPicture);
    }
}

TEST(Tga, GreyReadsAsGrey) {
    TgaSpec s;
    s.type = 3;
    s.depth = 8;
    s.pixels = {10, 20, 30, 40};
    EXPECT_EQ(Pixels(*Read(MakeTga(s))).pixels,
              (std::vector<std::uint32_t>{Rgb(30, 30, 30), Rgb(40, 40, 40), Rgb(10, 10, 10),
                                          Rgb(20, 20, 20)}));
}

TEST(Tga, KindsThatAreRefused) {
    struct Case {
        const char* name;
        int mapType, type, depth;
    };
    for (Case c : {Case{"colour-mapped type without a map", 0, 1, 8},
                   Case{"colour map with 16-bit indices", 1, 1, 16},
                   Case{"unknown colour map type", 2, 2, 24}, Case{"8-bit true colour", 0, 2, 8},
                   Case{"16-bit grey", 0, 3, 16}, Case{"no image data", 0, 0, 24},
                   Case{"unknown type", 0, 33, 24}}) {
        SCOPED_TRACE(c.name);
        TgaSpec s;
        s.mapType = c.mapType;
        s.type = c.type;
        s.depth = c.depth;
        s.mapEntryBits = 24;
        s.pixels = Rows(false);
        auto image = Read(MakeTga(s), 0);
        EXPECT_EQ(image->Width(), 0);
    }
}

// Hand-made colour maps for what Pillow cannot show: 32-bit entries (Pillow refuses them),
// a map beside true-colour pixels, a map the file cuts short, and an entry size of 8.
TEST(Tga, ColourMapsOfEveryEntrySize) {
    TgaSpec mapped32;
    mapped32.mapType = 1;
    mapped32.type = 1;
    mapped32.depth = 8;
    mapped32.mapEntryBits = 32;
    mapped32.map = {0, 0, 255, 7, 0, 255, 0, 7, 255, 0, 0, 7, 255, 255, 255, 7};
    mapped32.pixels = {2, 3, 0, 1}; // bottom row first
    EXPECT_EQ(Pixels(*Read(MakeTga(mapped32))).pixels, kPicture) << "alpha is dropped";

    TgaSpec rle = mapped32;
    rle.type = 9;
    rle.pixels = {0x00, 2, 0x00, 3, 0x81, 0}; // two raw packets of one, then a run of two
    auto runs = Pixels(*Read(MakeTga(rle)));
    EXPECT_EQ(runs.At(0, 1), kBlue);
    EXPECT_EQ(runs.At(1, 1), kWhite);
    EXPECT_EQ(runs.At(0, 0), kRed);
    EXPECT_EQ(runs.At(1, 0), kRed) << "a run of two";

    TgaSpec trueColorWithMap;
    trueColorWithMap.mapType = 1;
    trueColorWithMap.mapEntryBits = 24;
    trueColorWithMap.map = Bytes(3 * 5, 0x55);
    trueColorWithMap.pixels = Rows(false);
    EXPECT_EQ(Pixels(*Read(MakeTga(trueColorWithMap))).pixels, kPicture) << "the map is skipped";

    TgaSpec cut = mapped32;
    cut.mapLength = 4;
    cut.map.resize(6);
    cut.pixels.clear();
    // The first entry is whole; the missing pixels are index 0.
    EXPECT_EQ(Pixels(*Read(MakeTga(cut))).pixels, std::vector<std::uint32_t>(4, kRed));

    TgaSpec entry8 = mapped32;
    entry8.mapEntryBits = 8;
    Read(MakeTga(entry8), 0);
}

TEST(Tga, ShortFileKeepsZeroRows) {
    TgaSpec s;
    s.pixels = Rows(false);
    s.pixels.resize(6); // only the bottom row
    auto p = Pixels(*Read(MakeTga(s)));
    EXPECT_EQ(p.At(0, 1), kBlue);
    EXPECT_EQ(p.At(0, 0), Rgb(0, 0, 0));
}

} // namespace
