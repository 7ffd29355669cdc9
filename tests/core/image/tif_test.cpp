// TIFF: hand-built files for byte orders, strips, compressions, colour tables and the
// layouts that are read or refused.

#include "image_test_helpers.h"

#include "core/image/dib_format.h"
#include "core/image/tif_image.h"

#include <gtest/gtest.h>

#include <array>
#include <map>

using namespace test_image;

namespace {

// Field type codes as the TIFF standard numbers them; MakeTiff writes them into the directory
// unchanged and derives each value's byte size from them.
constexpr int kShort = 3, kLong = 4, kAscii = 2, kRational = 5;

// One directory entry. The count field is written from values.size(), so the number of values
// given here is the number the file declares.
struct Tag {
    int tag;
    int type;
    std::vector<std::uint32_t> values; // for ASCII and RATIONAL: raw bytes / numbers
};

// Lays out: header, the data blocks, the out-of-line values, the directory. A value of
// kDataOffset + i in a StripOffsets tag becomes the file offset of data block i.
constexpr std::uint32_t kDataOffset = 0xD0000000;

// The tags come by value because the placeholders in them are overwritten with real offsets.
// Entries are written in the order given, without sorting, and the be flag governs every
// multi-byte number in the header, values and directory, but not the blocks, which are copied as
// they are.
Bytes MakeTiff(bool be, std::vector<Tag> tags, const std::vector<Bytes>& blocks) {
    Bytes b = be ? Bytes{'M', 'M'} : Bytes{'I', 'I'};
    U16(b, 42, be);
    U32(b, 0, be); // directory offset, patched below
    std::vector<std::uint32_t> blockAt;
    for (const Bytes& block : blocks) {
        blockAt.push_back(static_cast<std::uint32_t>(b.size()));
        b.insert(b.end(), block.begin(), block.end());
    }
    auto size = [](int type) {
        return type == kShort ? 2u : type == kLong ? 4u : type == kRational ? 8u : 1u;
    };
    std::vector<std::uint32_t> valueAt(tags.size(), 0);
    for (std::size_t i = 0; i < tags.size(); ++i) {
        for (std::uint32_t& v : tags[i].values) {
            // The test looks at the value and not at the tag, so any number from kDataOffset up is
            // taken as a block index and must have a block behind it. With two 6-byte blocks,
            // kDataOffset + 1 becomes 14: 8 header bytes plus the first block. A smaller number
            // such as 99999 passes through as a literal offset.
            if (v >= kDataOffset) {
                v = blockAt[v - kDataOffset];
            }
        }
        const std::uint32_t count = static_cast<std::uint32_t>(tags[i].values.size());
        // A directory entry has four bytes for its value, and anything longer is stored elsewhere
        // and pointed to. Two SHORTs fit exactly, while three, as in 8, 8, 8, take 6 bytes and go
        // out of line. The directory loop below repeats this condition, and the two must agree or
        // an entry would point at offset 0.
        if (count * size(tags[i].type) > 4) {
            valueAt[i] = static_cast<std::uint32_t>(b.size());
            for (std::uint32_t v : tags[i].values) {
                if (tags[i].type == kShort) {
                    U16(b, v, be);
                } else if (tags[i].type == kLong) {
                    U32(b, v, be);
                } else if (tags[i].type == kRational) {
                    // A RATIONAL is a numerator and a denominator, so 72 is stored as 72/1.
                    U32(b, v, be), U32(b, 1, be);
                } else {
                    U8(b, v);
                }
            }
        }
    }
    // The directory's position is known once all data is out. Its four bytes replace the zeros at
    // offset 4 without changing the length, so the offsets gathered so far stay valid.
    const std::uint32_t ifd = static_cast<std::uint32_t>(b.size());
    Bytes patch;
    U32(patch, ifd, be);
    std::copy(patch.begin(), patch.end(), b.begin() + 4);
    U16(b, static_cast<unsigned>(tags.size()), be);
    for (std::size_t i = 0; i < tags.size(); ++i) {
        const Tag& t = tags[i];
        const std::uint32_t count = static_cast<std::uint32_t>(t.values.size());
        U16(b, t.tag, be), U16(b, t.type, be), U32(b, count, be);
        if (count * size(t.type) > 4) {
            U32(b, valueAt[i], be);
            continue;
        }
        Bytes inline4;
        for (std::uint32_t v : t.values) {
            if (t.type == kShort) {
                U16(inline4, v, be);
            } else if (t.type == kLong) {
                U32(inline4, v, be);
            } else {
                U8(inline4, v);
            }
        }
        // Padding comes after the values because short values sit at the start of the field in
        // both byte orders. A big-endian SHORT of 3 becomes 00 03 00 00; writing it as a 32-bit
        // number would put the 3 in the last byte.
        inline4.resize(4, 0);
        b.insert(b.end(), inline4.begin(), inline4.end());
    }
    // A next-directory offset of zero ends the chain.
    U32(b, 0, be);
    return b;
}

// A 3 x 4 grey picture, byte per pixel.
const Bytes kGrey{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110};

// Tests patch this list by position: index 2 is BitsPerSample, and index 5 is StripOffsets. A
// rowsPerStrip of 0 leaves tag 278 out. StripByteCounts (279) is not written, so the reader has to
// bound each strip without it.
std::vector<Tag> GreyTags(std::vector<std::uint32_t> offsets, int offsetType, int rowsPerStrip,
                          int compression = 1, int photometric = 1) {
    std::vector<Tag> tags{{256, kShort, {3}},
                          {257, kLong, {4}},
                          {258, kShort, {8}},
                          {259, kShort, {static_cast<std::uint32_t>(compression)}},
                          {262, kShort, {static_cast<std::uint32_t>(photometric)}},
                          {273, offsetType, offsets}};
    if (rowsPerStrip > 0) {
        tags.push_back({278, kShort, {static_cast<std::uint32_t>(rowsPerStrip)}});
    }
    return tags;
}

// The packer knows nothing of rows, so a run may cross from one row into the next. The bytes 77 77
// 77 5 become 254 77 0 5.
Bytes PackBits(const Bytes& raw) {
    // A run for the first two equal bytes where there are some, literals otherwise.
    Bytes out;
    std::size_t i = 0;
    while (i < raw.size()) {
        if (i + 1 < raw.size() && raw[i] == raw[i + 1]) {
            std::size_t n = 2;
            // 128 is the longest run the format can express.
            while (i + n < raw.size() && raw[i + n] == raw[i] && n < 128) {
                ++n;
            }
            // A run of n is headed by 257 - n: 255 for two bytes, down to 129 for 128. The header
            // 128, which PackBits defines as a no-op, is therefore not produced.
            out.push_back(static_cast<std::uint8_t>(257 - n));
            out.push_back(raw[i]);
            i += n;
        } else {
            // A header of 0 announces one literal byte, so data without equal neighbours doubles
            // in size.
            out.push_back(0);
            out.push_back(raw[i]);
            i += 1;
        }
    }
    return out;
}

// A mismatch is recorded but does not stop the test, and the image is returned either way, so that
// callers can also inspect one that was refused.
std::unique_ptr<TIFImage> Read(const Bytes& file, int expected = 1) {
    auto image = std::make_unique<TIFImage>();
    EXPECT_EQ(image->ReadMemory(file.data(), file.size()), expected);
    return image;
}

// The range is half open: from is included, to is not.
Bytes Slice(const Bytes& b, std::size_t from, std::size_t to) {
    return Bytes(b.begin() + static_cast<long>(from), b.begin() + static_cast<long>(to));
}

// Copies the entire block, header and colour table included, so comparing two results also covers
// row padding and palette. It needs an image that was read successfully, because a failed read
// leaves dib null.
Bytes DibOf(const Image& image) {
    return Bytes(image.Data()->dib, image.Data()->dib + image.Data()->dibSize);
}

TEST(Tif, SameGreyPictureInEveryStorageGivesTheSameBitmap) {
    // The yardstick is the plainest storage: little-endian, uncompressed, one strip of four rows.
    const Bytes reference =
        DibOf(*Read(MakeTiff(false, GreyTags({kDataOffset}, kLong, 4), {kGrey})));
    struct Case {
        const char* name;
        Bytes file;
    };
    const std::vector<Bytes> strips{Slice(kGrey, 0, 6), Slice(kGrey, 6, 12)};
    // Each strip is packed by itself, since TIFF compresses strips independently. The grey values
    // have no equal neighbours, so these strips consist of literals alone; runs are exercised in
    // WideRgbRowsKeepEveryPixel.
    const std::vector<Bytes> packed{PackBits(Slice(kGrey, 0, 6)), PackBits(Slice(kGrey, 6, 12))};
    for (const Case& c :
         {Case{"big-endian", MakeTiff(true, GreyTags({kDataOffset}, kLong, 4), {kGrey})},
          Case{"two strips",
               MakeTiff(false, GreyTags({kDataOffset, kDataOffset + 1}, kLong, 2), strips)},
          Case{"two strips, big-endian, SHORT offsets",
               MakeTiff(true, GreyTags({kDataOffset, kDataOffset + 1}, kShort, 2), strips)},
          Case{"PackBits strips",
               MakeTiff(false, GreyTags({kDataOffset, kDataOffset + 1}, kLong, 2, 32773), packed)},
          Case{"no RowsPerStrip: one strip",
               MakeTiff(false, GreyTags({kDataOffset}, kLong, 0), {kGrey})},
          Case{"ASCII and RATIONAL entries among the tags", [] {
                   auto tags = GreyTags({kDataOffset}, kLong, 4);
                   // Position 5 puts tag 270 between 262 and 273, which keeps the directory in
                   // ascending order. The text is 7 bytes long and so is also stored out of line.
                   tags.insert(tags.begin() + 5, {270, kAscii, {'p', 'e', 'b', 'b', 'l', 'e', 0}});
                   tags.push_back({282, kRational, {72}});
                   tags.push_back({305, kAscii, {'t', 'e', 's', 't', 's', 0}});
                   return MakeTiff(false, tags, {kGrey});
               }()}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DibOf(*Read(c.file)), reference);
    }
    // And the pixels are the grey levels, through a 0..255 ramp.
    auto image = Read(MakeTiff(false, GreyTags({kDataOffset}, kLong, 4), {kGrey}));
    auto p = Pixels(*image);
    EXPECT_EQ(p.At(0, 0), Rgb(0, 0, 0));
    EXPECT_EQ(p.At(2, 3), Rgb(110, 110, 110));
}

TEST(Tif, LastStripMayBeShort) {
    // With three rows to a strip, the four rows split into 9 bytes and 3, so the second strip ends
    // long before a full strip would.
    const std::vector<Bytes> strips{Slice(kGrey, 0, 9), Slice(kGrey, 9, 12)};
    auto image = Read(MakeTiff(false, GreyTags({kDataOffset, kDataOffset + 1}, kLong, 3), strips));
    EXPECT_EQ(Pixels(*image).At(2, 3), Rgb(110, 110, 110));
}

TEST(Tif, RowsTheFileDoesNotSupplyStayZero) {
    // The second strip's offset lies beyond the end of the file.
    auto tags = GreyTags({kDataOffset, 99999}, kLong, 2);
    // One block is supplied for two offsets. The read still has to succeed, with rows 0 and 1 from
    // the file and rows 2 and 3 zero.
    auto image = Read(MakeTiff(false, tags, {Slice(kGrey, 0, 6)}));
    auto p = Pixels(*image);
    EXPECT_EQ(p.At(2, 1), Rgb(50, 50, 50));
    EXPECT_EQ(p.At(0, 2), Rgb(0, 0, 0));
    EXPECT_EQ(p.At(2, 3), Rgb(0, 0, 0));
}

TEST(Tif, GreyRampsFollowPhotometric) {
    // Returns the palette that the reader builds for a depth and photometric value. The pixel
    // bytes are the same for each depth: 12 bytes are enough, as fewer bits need fewer bytes per
    // row.
    auto ramp = [](int bits, int photometric) {
        auto tags = GreyTags({kDataOffset}, kLong, 4, 1, photometric);
        tags[2].values = {static_cast<std::uint32_t>(bits)};
        auto image = Read(MakeTiff(false, tags, {kGrey}));
        std::vector<int> levels;
        for (std::uint32_t i = 0; i < image->ColorCount(); ++i) {
            // The colour table follows the 40-byte bitmap header in 4-byte entries whose first
            // byte is blue. One channel is sampled here as the grey level.
            levels.push_back(image->Data()->dib[40 + 4 * i]);
        }
        return levels;
    };
    std::vector<int> up, down, sixteen;
    for (int i = 0; i < 256; ++i) {
        up.push_back(i), down.push_back(255 - i);
    }
    for (int i = 0; i < 16; ++i) {
        // 17 spreads 16 levels over the full range: 15 * 17 = 255.
        sixteen.push_back(17 * i);
    }
    EXPECT_EQ(ramp(8, 1), up);
    EXPECT_EQ(ramp(8, 0), down);
    EXPECT_EQ(ramp(4, 1), sixteen);
    EXPECT_EQ(ramp(1, 1), (std::vector<int>{0, 255}));
    EXPECT_EQ(ramp(1, 0), (std::vector<int>{255, 0}));
}

TEST(Tif, PaletteTakesTheHighByteOfEachMapValue) {
    auto tags = GreyTags({kDataOffset}, kLong, 4, 1, 3);
    tags[2].values = {4};
    // A ColorMap holds all reds, then all greens, then all blues: 3 * 16 values for 4 bits.
    std::vector<std::uint32_t> map(48, 0);
    // This value tells the high byte from rescaling: the high byte is 255, whereas 65280 / 257
    // would give 254.
    map[0] = 0xFF00;       // red of entry 0
    map[16 + 1] = 0xFFFF;  // green of entry 1
    map[32 + 15] = 0x80FF; // blue of entry 15
    tags.push_back({320, kShort, map});
    // Row 0 is the nibbles 0, 1, 15 and one of padding. Three 4-bit pixels take 2 bytes, so row 1
    // starts at the third byte with index 0, which is red.
    auto image = Read(MakeTiff(false, tags, {{0x01, 0xF0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}));
    auto p = Pixels(*image);
    EXPECT_EQ(p.At(0, 0), Rgb(255, 0, 0));
    EXPECT_EQ(p.At(1, 0), Rgb(0, 255, 0));
    EXPECT_EQ(p.At(2, 0), Rgb(0, 0, 0x80));
    EXPECT_EQ(p.At(0, 1), Rgb(255, 0, 0));
}

TEST(Tif, OneBitWithAColourMapIsStillBlackAndWhite) {
    auto tags = GreyTags({kDataOffset}, kLong, 4, 1, 3);
    tags[2].values = {1};
    // Both map entries are the same mid grey, so a reader that applied the map could not produce
    // the black and white expected below.
    tags.push_back({320, kShort, std::vector<std::uint32_t>(6, 0x8000)});
    // Each row starts on a new byte, highest bit first: 0xA0 gives 1, 0, 1 and 0x40 gives 0, 1, 0.
    auto image = Read(MakeTiff(false, tags, {{0xA0, 0x40, 0, 0}}));
    auto p = Pixels(*image);
    EXPECT_EQ(p.At(0, 0), Rgb(255, 255, 255));
    EXPECT_EQ(p.At(1, 0), Rgb(0, 0, 0));
    EXPECT_EQ(p.At(1, 1), Rgb(255, 255, 255));
}

TEST(Tif, RgbContiguousAndPlanar) {
    const Bytes rgb{255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 8, 7};
    // Compression and RowsPerStrip are absent from this list, so both layouts also depend on the
    // reader's handling of missing tags.
    std::vector<Tag> base{{256, kShort, {2}},
                          {257, kShort, {2}},
                          {258, kShort, {8, 8, 8}},
                          {262, kShort, {2}},
                          {277, kShort, {3}}};
    auto contiguous = base;
    contiguous.push_back({273, kLong, {kDataOffset}});
    auto planar = base;
    // In the planar layout each colour has its own strip. The last pixel, 9, 8, 7, is the fourth
    // byte of each of the three blocks.
    planar.push_back({273, kLong, {kDataOffset, kDataOffset + 1, kDataOffset + 2}});
    planar.push_back({284, kShort, {2}});
    const std::vector<std::uint32_t> want{Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255),
                                          Rgb(9, 8, 7)};
    EXPECT_EQ(Pixels(*Read(MakeTiff(false, contiguous, {rgb}))).pixels, want);
    EXPECT_EQ(
        Pixels(*Read(MakeTiff(true, planar, {{255, 0, 0, 9}, {0, 255, 0, 8}, {0, 0, 255, 7}})))
            .pixels,
        want);
}

// Rows of 37 pixels: two blocks of the reader's 16-pixel red-blue swap and a tail, each row
// ending on a padded bitmap row; a PackBits run crosses from the first row into the second
// (the last pixel of row 0 and the first of row 1 are the same grey).
TEST(Tif, WideRgbRowsKeepEveryPixel) {
    constexpr std::uint32_t kWidth = 37, kHeight = 3;
    // The formulas stay within a byte for this size: red peaks at 36 * 7 + 2 = 254 and blue
    // bottoms out at 250 - 180 - 2 = 68. The two fixed pixels form six equal bytes across the row
    // boundary, which PackBits turns into a single run headed by 251.
    auto colour = [](std::uint32_t x, std::uint32_t y) -> std::array<std::uint8_t, 3> {
        if ((y == 0 && x == kWidth - 1) || (y == 1 && x == 0)) {
            return {77, 77, 77};
        }
        return {static_cast<std::uint8_t>(x * 7 + y), static_cast<std::uint8_t>(x * 3 + 100),
                static_cast<std::uint8_t>(250 - x * 5 - y)};
    };
    // The first strip holds rows 0 and 1, 222 bytes, and the second holds row 2, 111 bytes. A
    // bitmap row is padded to 112.
    Bytes firstStrip, secondStrip;
    for (std::uint32_t y = 0; y < kHeight; ++y) {
        for (std::uint32_t x = 0; x < kWidth; ++x) {
            const auto c = colour(x, y);
            (y < 2 ? firstStrip : secondStrip)
                .insert((y < 2 ? firstStrip : secondStrip).end(), c.begin(), c.end());
        }
    }
    for (bool packBits : {false, true}) {
        SCOPED_TRACE(packBits);
        std::vector<Tag> tags{
            {256, kShort, {kWidth}},  {257, kShort, {kHeight}},
            {258, kShort, {8, 8, 8}}, {259, kShort, {packBits ? 32773u : 1u}},
            {262, kShort, {2}},       {273, kLong, {kDataOffset, kDataOffset + 1}},
            {277, kShort, {3}},       {278, kShort, {2}}};
        const Bytes file = MakeTiff(false, tags,
                                    {packBits ? PackBits(firstStrip) : firstStrip,
                                     packBits ? PackBits(secondStrip) : secondStrip});
        const auto p = Pixels(*Read(file));
        ASSERT_EQ(p.width, kWidth);
        ASSERT_EQ(p.height, kHeight);
        for (std::uint32_t y = 0; y < kHeight; ++y) {
            for (std::uint32_t x = 0; x < kWidth; ++x) {
                const auto c = colour(x, y);
                EXPECT_EQ(p.At(x, y), Rgb(c[0], c[1], c[2])) << x << ", " << y;
            }
        }
    }
}

TEST(Tif, LayoutsThatWouldGiveAWrongPictureAreRefused) {
    struct Case {
        const char* name;
        std::vector<Tag> change;
    };
    for (const Case& c :
         {Case{"LZW", {{259, kShort, {5}}}}, Case{"16 bits per sample", {{258, kShort, {16}}}},
          Case{"grey with alpha", {{277, kShort, {2}}, {258, kShort, {8, 8}}}},
          Case{"RGBA", {{277, kShort, {4}}, {262, kShort, {2}}, {258, kShort, {8, 8, 8, 8}}}},
          Case{"RGB of 16-bit samples",
               {{277, kShort, {3}}, {262, kShort, {2}}, {258, kShort, {16, 16, 16}}}},
          Case{"RGB photometric with one sample", {{262, kShort, {2}}}},
          Case{"CMYK", {{262, kShort, {5}}}},
          Case{"reversed bit order", {{258, kShort, {1}}, {266, kShort, {2}}}},
          Case{"no strip offsets", {{273, kAscii, {0}}}}, Case{"zero width", {{256, kShort, {0}}}},
          Case{"width beyond 65535", {{256, kLong, {70000}}}}}) {
        SCOPED_TRACE(c.name);
        // Keyed by tag number, so a change replaces the grey file's entry or adds a new one, and
        // the directory comes out in ascending order. Unchanged tags still describe the readable
        // grey picture, which ties the refusal to the change.
        std::map<int, Tag> tags;
        for (const Tag& t : GreyTags({kDataOffset}, kLong, 4)) {
            tags[t.tag] = t;
        }
        for (const Tag& t : c.change) {
            tags[t.tag] = t;
        }
        std::vector<Tag> list;
        for (auto& [tag, t] : tags) {
            list.push_back(t);
        }
        // The strip data is present in every case, so the refusal has to come from the tags.
        auto image = Read(MakeTiff(false, list, {kGrey}), 0);
        EXPECT_EQ(image->Width(), 0);
    }
}

// The header passes when its first byte is "I" or "M", or when its version is 42.
TEST(Tif, HeaderRules) {
    Bytes file = MakeTiff(false, GreyTags({kDataOffset}, kLong, 4), {kGrey});
    Bytes otherVersion = file;
    // Byte 2 is the low byte of the little-endian version, making it 43; the leading "I" alone
    // carries the header.
    otherVersion[2] = 43;
    Read(otherVersion, 1);
    // Starts from the copy with version 43, because the original's 42 would let the header pass
    // whatever its first bytes are.
    Bytes neither = otherVersion;
    neither[0] = neither[1] = 'X';
    Read(neither, 0);
    // Seven bytes still hold a valid mark and version but are one short of the 8-byte header, so
    // the directory offset is incomplete.
    Read(Slice(file, 0, 7), 0);
}

} // namespace
