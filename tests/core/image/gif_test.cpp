// GIF: hand-built files for the block structure, interlacing, colour tables and the LZW
// decoder's edge cases.

#include "image_test_helpers.h"

#include "core/image/dib_format.h"
#include "core/image/gif_image.h"

#include <gtest/gtest.h>

using namespace test_image;

namespace {

struct GifSpec {
    const char* signature = "GIF89a";
    int globalBits = 2; // table of 2^bits entries; 0: none
    int localBits = 0;
    int width = 4;
    int height = 3;
    bool interlaced = false;
    int rootSize = 2;
    Bytes beforeImage; // extensions
    Bytes raster;      // code sub-blocks; empty: literal codes of `indices`
    std::vector<int> indices;
};

// Entry i of a table is (i * 10, 255 - i, i & 1 ? 255 : 0): distinct for every index.
std::uint32_t Entry(int i) {
    return Rgb(i * 10 % 256, 255 - i, (i & 1) ? 255 : 0);
}

void AppendTable(Bytes& b, int bits) {
    for (int i = 0; i < (1 << bits); ++i) {
        std::uint32_t c = Entry(i);
        U8(b, c >> 16), U8(b, c >> 8), U8(b, c);
    }
}

Bytes MakeGif(const GifSpec& s) {
    Bytes b(s.signature, s.signature + 6);
    U16(b, s.width), U16(b, s.height);
    U8(b, s.globalBits > 0 ? 0x80 | (s.globalBits - 1) : 0), U8(b, 0), U8(b, 0);
    if (s.globalBits > 0) {
        AppendTable(b, s.globalBits);
    }
    b.insert(b.end(), s.beforeImage.begin(), s.beforeImage.end());
    U8(b, 0x2C), U16(b, 0), U16(b, 0), U16(b, s.width), U16(b, s.height);
    U8(b, (s.localBits > 0 ? 0x80 | (s.localBits - 1) : 0) | (s.interlaced ? 0x40 : 0));
    if (s.localBits > 0) {
        AppendTable(b, s.localBits);
    }
    U8(b, s.rootSize);
    Bytes raster = s.raster.empty()
                       ? GifCodeBlocks(GifLiteralCodes(s.indices, s.rootSize), s.rootSize)
                       : s.raster;
    b.insert(b.end(), raster.begin(), raster.end());
    U8(b, 0x3B);
    return b;
}

std::vector<int> Sequence(int count, int modulo) {
    std::vector<int> v;
    for (int i = 0; i < count; ++i) {
        v.push_back(i * 7 % modulo);
    }
    return v;
}

std::vector<std::uint32_t> Expected(const std::vector<int>& indices) {
    std::vector<std::uint32_t> v;
    for (int i : indices) {
        v.push_back(Entry(i));
    }
    return v;
}

std::unique_ptr<GIFImage> Read(const Bytes& file, int expected = 1) {
    auto image = std::make_unique<GIFImage>();
    EXPECT_EQ(image->ReadMemory(file.data(), file.size()), expected);
    return image;
}

// Rows of an interlaced file arrive in the order 0, 8, 16..., 4, 12..., 2, 6..., 1, 3...
std::vector<int> InterlacedOrder(const std::vector<int>& indices, int width, int height) {
    std::vector<int> rows;
    for (int start : {0, 4, 2, 1}) {
        for (int r = start; r < height; r += start == 0 ? 8 : start == 4 ? 8 : start == 2 ? 4 : 2) {
            rows.push_back(r);
        }
    }
    std::vector<int> out;
    for (int r : rows) {
        out.insert(out.end(), indices.begin() + r * width, indices.begin() + (r + 1) * width);
    }
    return out;
}

TEST(Gif, InterlacedGivesTheSamePictureAsSequential) {
    for (int height : {1, 2, 3, 5, 9, 17}) {
        SCOPED_TRACE(height);
        GifSpec s;
        s.globalBits = 4;
        s.rootSize = 4;
        s.width = 3;
        s.height = height;
        s.indices = Sequence(3 * height, 16);
        auto sequential = Read(MakeGif(s));
        s.interlaced = true;
        s.indices = InterlacedOrder(s.indices, 3, height);
        auto interlaced = Read(MakeGif(s));
        EXPECT_EQ(Pixels(*interlaced).pixels, Expected(Sequence(3 * height, 16)));
        EXPECT_EQ(Pixels(*interlaced).pixels, Pixels(*sequential).pixels);
    }
}

TEST(Gif, ExtensionsBeforeTheImageHaveNoEffect) {
    GifSpec s;
    s.indices = Sequence(12, 4);
    Bytes plain = MakeGif(s);
    s.beforeImage = {0x21, 0xF9, 4, 1,   0,   0,   2, 0,            // graphic control
                     0x21, 0xFE, 3, 'h', 'e', 'y', 2, '!', '!', 0}; // comment
    auto image = Read(MakeGif(s));
    EXPECT_EQ(Pixels(*image).pixels, Expected(s.indices));
    EXPECT_EQ(Pixels(*image).pixels, Pixels(*Read(plain)).pixels);
}

TEST(Gif, AnimationShowsItsFirstFrameAtItsOwnSize) {
    GifSpec s;
    s.indices = Sequence(12, 4);
    Bytes file = MakeGif(s);
    file.pop_back(); // trailer
    // A second frame of 2 x 1 pixels.
    Bytes second{0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0, 2};
    Bytes raster = GifCodeBlocks(GifLiteralCodes({3, 3}, 2), 2);
    file.insert(file.end(), second.begin(), second.end());
    file.insert(file.end(), raster.begin(), raster.end());
    file.push_back(0x3B);
    auto image = Read(file);
    EXPECT_EQ(image->Width(), 4);
    EXPECT_EQ(image->Height(), 3);
    EXPECT_EQ(Pixels(*image).pixels, Expected(s.indices));
}

TEST(Gif, SignatureRules) {
    GifSpec s;
    s.indices = Sequence(12, 4);
    s.signature = "XYZ89a"; // not "GIF", but the fourth byte is '8'
    EXPECT_EQ(Pixels(*Read(MakeGif(s))).pixels, Expected(s.indices));
    s.signature = "PNG\r\n\x1a";
    Read(MakeGif(s), 0);
    s.signature = "GIF87a";
    EXPECT_EQ(Pixels(*Read(MakeGif(s))).pixels, Expected(s.indices));
}

TEST(Gif, MinimumCodeSizeOutsideTwoToEightIsRefused) {
    for (int root : {0, 1, 9, 12}) {
        GifSpec s;
        s.rootSize = root;
        s.raster = {1, 0, 0};
        auto image = Read(MakeGif(s), 0);
        EXPECT_EQ(image->Width(), 0);
    }
}

TEST(Gif, NoImageBeforeTheTrailerIsRefused) {
    Bytes file{'G', 'I', 'F', '8', '9', 'a', 4, 0, 3, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255, 0x3B};
    Read(file, 0);
    file.pop_back(); // and none before the end of the file
    Read(file, 0);
}

TEST(Gif, NoColourTableIsRefused) {
    GifSpec s;
    s.globalBits = 0;
    s.indices = Sequence(12, 4);
    Read(MakeGif(s), 0);
}

TEST(Gif, LocalTableIsUsedInsteadOfTheGlobalOne) {
    GifSpec s;
    s.globalBits = 1;
    s.localBits = 3;
    s.rootSize = 3;
    s.indices = Sequence(12, 8);
    auto image = Read(MakeGif(s));
    EXPECT_EQ(image->ColorCount(), 8u);
    EXPECT_EQ(Pixels(*image).pixels, Expected(s.indices));
}

// Tables of 2, 16 and 256 entries fill their depth; the others are stored at the next
// depth the display takes, with the real size in biClrUsed.
TEST(Gif, EveryTableSizeShows) {
    struct Case {
        int bits;
        unsigned depth;
        unsigned clrUsed;
    };
    for (Case c : {Case{1, 1, 0}, Case{2, 4, 4}, Case{3, 4, 8}, Case{4, 4, 0}, Case{5, 8, 32},
                   Case{6, 8, 64}, Case{7, 8, 128}, Case{8, 8, 0}}) {
        SCOPED_TRACE(c.bits);
        GifSpec s;
        s.globalBits = c.bits;
        s.rootSize = std::max(2, c.bits);
        s.width = 9;
        s.height = 2;
        s.indices = Sequence(18, 1 << c.bits);
        auto image = Read(MakeGif(s));
        const std::uint8_t* dib = image->Data()->dib;
        EXPECT_EQ(img::GetU16(dib + 14), c.depth);
        EXPECT_EQ(img::GetU32(dib + 32), c.clrUsed);
        EXPECT_EQ(image->ColorCount(), 1u << c.bits);
        EXPECT_EQ(Pixels(*image).pixels, Expected(s.indices));
    }
}

// 80 x 60 literal codes fill the 4096-entry table: the width grows to 12 bits and stays
// there, adding no entries, until the end.
TEST(Gif, CodeWidthGrowsToTwelveBitsAndTheFullTableStops) {
    GifSpec s;
    s.globalBits = 8;
    s.rootSize = 8;
    s.width = 80;
    s.height = 60;
    s.indices = Sequence(80 * 60, 256);
    EXPECT_EQ(Pixels(*Read(MakeGif(s))).pixels, Expected(s.indices));
}

TEST(Gif, RepeatedStringCode) {
    // clear, 1, 6 (the entry being defined: "1 1"), 6 again ("1 1"), end
    GifSpec s;
    s.raster = GifCodeBlocks({4, 1, 6, 6, 5}, 2);
    s.width = 5;
    s.height = 1;
    EXPECT_EQ(Pixels(*Read(MakeGif(s))).pixels, Expected({1, 1, 1, 1, 1}));
}

// Without a leading clear code the decoder starts as after one, so the first entry is
// the first string plus the second's first index, as the encoder defined it.
TEST(Gif, StreamWithoutALeadingClearCode) {
    GifSpec s;
    s.width = 6;
    s.height = 1;
    s.raster = GifCodeBlocks({4, 1, 2, 6, 3, 5}, 2); // clear, 1, 2, "1 2", 3, end
    const auto withClear = Pixels(*Read(MakeGif(s))).pixels;
    EXPECT_EQ(withClear, Expected({1, 2, 1, 2, 3, 0}));
    s.raster = GifCodeBlocks({1, 2, 6, 3, 5}, 2);
    EXPECT_EQ(Pixels(*Read(MakeGif(s))).pixels, withClear);
}

TEST(Gif, EndCodeLeavesTheRestUnread) {
    GifSpec s;
    s.raster = GifCodeBlocks({4, 1, 2, 5}, 2);
    s.raster.pop_back();
    // Garbage sub-blocks after the end code, never read: the trailer follows them.
    s.raster.insert(s.raster.end(), {3, 0xFF, 0xFF, 0xFF, 0});
    auto image = Read(MakeGif(s));
    EXPECT_EQ(Pixels(*image).pixels, Expected({1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

// Malformed code streams: decoding stops at the bad code, pixels it never reached are 0.
TEST(Gif, MalformedCodeStreams) {
    struct Case {
        const char* name;
        std::vector<int> codes;
        int tableBits;
        int rootSize;
        std::vector<int> decoded; // the pixels before the fault
    };
    for (const Case& c :
         {Case{"code beyond the next entry", {4, 1, 7, 1}, 2, 2, {1}},
          Case{"code between the table's end and the clear code", {16, 1, 2, 9, 1}, 2, 4, {1, 2}},
          Case{"first code after clear is no literal", {4, 6, 1}, 2, 2, {}},
          Case{"data ends without an end code", {4, 1, 2}, 2, 2, {1, 2}}}) {
        SCOPED_TRACE(c.name);
        GifSpec s;
        s.globalBits = c.tableBits;
        s.rootSize = c.rootSize;
        s.raster = GifCodeBlocks(c.codes, c.rootSize);
        auto image = Read(MakeGif(s));
        std::vector<int> want = c.decoded;
        want.resize(12, 0);
        EXPECT_EQ(Pixels(*image).pixels, Expected(want));
    }
}

TEST(Gif, TruncatedRasterKeepsZeros) {
    GifSpec s;
    s.indices = Sequence(12, 4);
    Bytes file = MakeGif(s);
    file.erase(file.end() - 4, file.end()); // not resize: GCC 12 sees a false overflow there
    auto image = Read(file);
    auto pixels = Pixels(*image).pixels;
    EXPECT_EQ(pixels[0], Entry(0));
    EXPECT_EQ(pixels[1], Entry(3));
    EXPECT_EQ(pixels[11], Entry(0));
}

} // namespace
