// PCX: hand-built files for each depth and plane layout, the palettes, and the header
// checks.

#include "image_test_helpers.h"

#include "core/image/dib_format.h"
#include "core/image/pcx_image.h"

#include <gtest/gtest.h>

using namespace test_image;

namespace {

// Builds small PCX files in memory and checks what the reader makes of them. MakePcx turns a
// PcxSpec into a header, the already encoded scan lines and an optional end palette; Read hands
// those bytes to a PCXImage and checks the result code; Pixels then gives RGB values to compare.
// The defaults describe a 4 x 2 picture of 8 bits in one plane, so a test sets just the fields it
// is about. Palette colours are computed from the index, so a wrong index or the wrong palette
// shows as a wrong colour.
struct PcxSpec {
    int version = 5;
    int encoding = 1;
    int bpp = 8;
    int planes = 1;
    // The maxima are inclusive: 0 to 3 by 0 to 1 is 4 x 2 pixels.
    int xmin = 0, ymin = 0, xmax = 3, ymax = 1;
    // Bytes per line of a single plane, padding included.
    int bpl = 4;
    Bytes data; // encoded scan lines
    bool palette256 = false;
    std::uint8_t marker = 0x0C;
};

// Header palette entry i: (i * 16, 255 - i * 16, i); end palette entry i: (i, i, 255 - i).
std::uint32_t HeaderColour(int i) {
    return Rgb(i * 16, 255 - i * 16, i);
}
std::uint32_t EndColour(int i) {
    return Rgb(i, i, 255 - i);
}

Bytes MakePcx(const PcxSpec& s) {
    Bytes b;
    U8(b, 0x0A), U8(b, s.version), U8(b, s.encoding), U8(b, s.bpp);
    U16(b, s.xmin), U16(b, s.ymin), U16(b, s.xmax), U16(b, s.ymax), U16(b, 72), U16(b, 72);
    for (int i = 0; i < 16; ++i) {
        std::uint32_t c = HeaderColour(i);
        // The shifts leave higher bits in place, so this relies on U8 keeping the low eight.
        U8(b, c >> 16), U8(b, c >> 8), U8(b, c);
    }
    U8(b, 0), U8(b, s.planes), U16(b, s.bpl);
    // The fields so far take 68 bytes; zeros fill the header up to its fixed 128, where the scan
    // lines start.
    b.resize(128, 0);
    b.insert(b.end(), s.data.begin(), s.data.end());
    if (s.palette256) {
        // The marker sits 769 bytes before the end of the file, ahead of 256 entries of three
        // bytes.
        U8(b, s.marker);
        for (int i = 0; i < 256; ++i) {
            std::uint32_t c = EndColour(i);
            U8(b, c >> 16), U8(b, c >> 8), U8(b, c);
        }
    }
    return b;
}

// Literal bytes, escaped as one-byte runs where they would read as run counts.
Bytes Literal(const Bytes& raw) {
    Bytes out;
    for (std::uint8_t v : raw) {
        // A byte with both top bits set is a run count in its low six bits, so 200 (0xC8) must go
        // out as 0xC1 0xC8, a run of one.
        if ((v & 0xC0) == 0xC0) {
            out.push_back(0xC1);
        }
        out.push_back(v);
    }
    return out;
}

// EXPECT_EQ does not stop the test, so the image comes back after a refusal too and the caller can
// check that it is empty.
std::unique_ptr<PCXImage> Read(const Bytes& file, int expected = 1) {
    auto image = std::make_unique<PCXImage>();
    EXPECT_EQ(image->ReadMemory(file.data(), file.size()), expected);
    return image;
}

TEST(Pcx, EightBitWithTheEndPalette) {
    PcxSpec s;
    s.palette256 = true;
    s.data = Literal({1, 2, 200, 255, 0, 7, 9, 254});
    auto image = Read(MakePcx(s));
    EXPECT_EQ(image->ColorCount(), 256u);
    EXPECT_EQ(
        Pixels(*image).pixels,
        (std::vector<std::uint32_t>{EndColour(1), EndColour(2), EndColour(200), EndColour(255),
                                    EndColour(0), EndColour(7), EndColour(9), EndColour(254)}));
}

// Without the marker the 8-bit picture takes the header's 16 colours, and says so in
// biClrUsed so that the table and the header agree.
TEST(Pcx, EightBitWithoutTheEndPaletteRecordsSixteenColours) {
    for (int variant = 0; variant < 2; ++variant) {
        PcxSpec s;
        s.palette256 = true;
        // Each variant spoils one condition: first the marker byte, then the version. The 256
        // colours are still in the file both times, and must be ignored.
        if (variant == 0) {
            s.marker = 0x0B;
        } else {
            s.version = 3;
        }
        s.data = Literal({1, 2, 3, 15, 0, 4, 5, 6});
        auto image = Read(MakePcx(s));
        EXPECT_EQ(image->ColorCount(), 16u);
        // Offset 32 of the BITMAPINFOHEADER is biClrUsed.
        EXPECT_EQ(img::GetU32(image->Data()->dib + 32), 16u);
        EXPECT_EQ(Pixels(*image).At(3, 0), HeaderColour(15));
        EXPECT_EQ(Pixels(*image).At(1, 1), HeaderColour(4));
    }
}

TEST(Pcx, OneBitIsBlackAndWhiteWhateverTheHeaderPalette) {
    PcxSpec s;
    s.bpp = 1;
    s.xmax = 9;
    s.bpl = 2;
    // Ten pixels need two bytes per line; the low six bits of the second are padding. Header
    // colours 0 and 1 are greens, so using them would fail the comparison.
    s.data = Literal({0b10100000, 0b01000000, 0b11111111, 0b11000000});
    auto image = Read(MakePcx(s));
    auto p = Pixels(*image);
    const auto w = Rgb(255, 255, 255), k = Rgb(0, 0, 0);
    EXPECT_EQ(p.pixels, (std::vector<std::uint32_t>{w, k, w, k, k, k, k, k, k, w, //
                                                    w, w, w, w, w, w, w, w, w, w}));
}

// Index = plane0 + 2 plane1 + 4 plane2 + 8 plane3.
TEST(Pcx, FourPlanesOfOneBitAndOnePlaneOfFourBitsAgree) {
    const int indices[2][4] = {{0, 5, 10, 15}, {1, 2, 4, 8}};
    PcxSpec planar;
    planar.bpp = 1;
    planar.planes = 4;
    planar.bpl = 2;
    Bytes raw;
    for (auto& row : indices) {
        for (int q = 0; q < 4; ++q) {
            std::uint8_t byte = 0;
            for (int x = 0; x < 4; ++x) {
                // The leftmost pixel is the top bit. For the first row, plane 0 holds the low bits
                // of 0, 5, 10 and 15, which are 0, 1, 0, 1, giving 0x50.
                byte |= static_cast<std::uint8_t>(((row[x] >> q) & 1) << (7 - x));
            }
            raw.push_back(byte);
            // The second byte of each plane line is padding, so a reader that ignores bpl would
            // take it for the next plane.
            raw.push_back(0);
        }
    }
    planar.data = Literal(raw);
    PcxSpec packed;
    packed.bpp = 4;
    packed.bpl = 2;
    // The high half of each byte is the left pixel: 0x05 is indices 0 and 5.
    packed.data = Literal({0x05, 0xAF, 0x12, 0x48});
    std::vector<std::uint32_t> want;
    for (auto& row : indices) {
        for (int i : row) {
            want.push_back(HeaderColour(i));
        }
    }
    for (const PcxSpec& s : {planar, packed}) {
        auto image = Read(MakePcx(s));
        EXPECT_EQ(img::GetU16(image->Data()->dib + 14), 4);
        EXPECT_EQ(image->ColorCount(), 16u);
        EXPECT_EQ(Pixels(*image).pixels, want);
    }
}

TEST(Pcx, ThreePlanesOfEightBitsGiveTwentyFourBitColour) {
    PcxSpec s;
    s.planes = 3;
    s.xmax = 1;
    s.ymax = 0;
    s.bpl = 2;
    s.data = Literal({10, 20, 30, 40, 50, 60}); // red plane, green plane, blue plane
    auto image = Read(MakePcx(s));
    EXPECT_EQ(image->ColorCount(), 0u);
    EXPECT_EQ(Pixels(*image).pixels,
              (std::vector<std::uint32_t>{Rgb(10, 30, 50), Rgb(20, 40, 60)}));
}

TEST(Pcx, OffsetWindowRunsAcrossLinesAndEncodingZero) {
    PcxSpec s;
    s.encoding = 0; // still run-length decoded
    // The window gives 102 - 100 + 1 = 3 columns and 51 - 50 + 1 = 2 rows; its offset must not
    // count towards the size.
    s.xmin = 100, s.xmax = 102, s.ymin = 50, s.ymax = 51;
    s.bpl = 3;
    s.palette256 = true;
    s.data = {0xC5, 9, 0xC1, 7}; // a run of five crosses into the second line
    auto image = Read(MakePcx(s));
    EXPECT_EQ(image->Width(), 3);
    EXPECT_EQ(image->Height(), 2);
    EXPECT_EQ(Pixels(*image).pixels,
              (std::vector<std::uint32_t>{EndColour(9), EndColour(9), EndColour(9), EndColour(9),
                                          EndColour(9), EndColour(7)}));
}

TEST(Pcx, DataThatEndsEarlyLeavesZeros) {
    PcxSpec s;
    s.version = 3;
    // Three of the eight bytes are there; the other pixels stay index 0, which is a visible header
    // colour and not black.
    s.data = {0xC3, 5};
    auto p = Pixels(*Read(MakePcx(s)));
    EXPECT_EQ(p.At(2, 0), HeaderColour(5));
    EXPECT_EQ(p.At(3, 0), HeaderColour(0));
    EXPECT_EQ(p.At(3, 1), HeaderColour(0));
}

TEST(Pcx, RefusedHeaders) {
    struct Case {
        const char* name;
        PcxSpec spec;
    };
    PcxSpec base;
    base.data = Literal({1, 2, 3, 4, 5, 6, 7, 8});
    auto with = [&](auto change) {
        PcxSpec s = base;
        change(s);
        return s;
    };
    // Every case changes the valid base in one respect. A row needs 4 bytes, so 3 is too few.
    // Depth is bpp times planes, so two 8-bit planes make 16. Eight planes of three bits make 24,
    // an accepted total, yet the layout is refused.
    for (const Case& c :
         {Case{"bytes per line below the row", with([](PcxSpec& s) { s.bpl = 3; })},
          Case{"xmax below xmin", with([](PcxSpec& s) { s.xmin = 5; })},
          Case{"ymax below ymin", with([](PcxSpec& s) { s.ymin = 5; })},
          Case{"depth 2", with([](PcxSpec& s) { s.bpp = 2; })},
          Case{"depth 16", with([](PcxSpec& s) { s.planes = 2; })},
          Case{"three-bit planes", with([](PcxSpec& s) { s.bpp = 3, s.planes = 8; })}}) {
        SCOPED_TRACE(c.name);
        auto image = Read(MakePcx(c.spec), 0);
        EXPECT_EQ(image->Width(), 0);
    }
    Bytes notPcx = MakePcx(base);
    notPcx[0] = 0x0B;
    Read(notPcx, 0);
}

} // namespace
