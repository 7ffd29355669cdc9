// The shared record: counting, sharing, resetting, and the colour count rules.

#include "image_test_helpers.h"

#include "core/image/bmp_image.h"
#include "core/image/dib_format.h"
#include "core/image/image_memory.h"

#include <gtest/gtest.h>

using namespace test_image;

namespace {

// Builds an uncompressed BMP: a 14-byte file header, a 40-byte info header, the palette, then the
// rows. Palette and pixels are filled with 0x11, since these tests look at sizes and ownership,
// not colours.
Bytes PlainBmp(unsigned bits, std::uint32_t clrUsed, unsigned width = 2, unsigned height = 2) {
    std::uint32_t rowBytes = ((width * bits + 31) / 32) * 4;
    // A clrUsed of 0 stands for the full palette up to 8 bits, so 8 bits give 256 entries and 24
    // bits none. Any other value is taken as it is, even at 24 bits.
    std::uint32_t colors = clrUsed != 0 ? clrUsed : bits <= 8 ? 1u << bits : 0;
    Bytes b{'B', 'M'};
    U32(b, 54 + 4 * colors + rowBytes * height);
    U32(b, 0);
    U32(b, 54 + 4 * colors);
    U32(b, 40), U32(b, width), U32(b, height), U16(b, 1), U16(b, bits), U32(b, 0);
    U32(b, rowBytes * height), U32(b, 0), U32(b, 0), U32(b, clrUsed), U32(b, 0);
    b.resize(b.size() + 4 * colors + rowBytes * height, 0x11);
    return b;
}

class CountingCache : public DisplayCache {
public:
    // The counter belongs to the test and must outlive every record that holds this cache.
    explicit CountingCache(int& destroyed) : destroyed(destroyed) {}
    ~CountingCache() override { ++destroyed; }

private:
    int& destroyed;
};

TEST(ImageData, NewImageIsEmpty) {
    Image image;
    ASSERT_NE(image.Data(), nullptr);
    EXPECT_EQ(image.Data()->dib, nullptr);
    EXPECT_EQ(image.Data()->refCount, 1);
    EXPECT_EQ(image.Width(), 0);
    EXPECT_EQ(image.Height(), 0);
    EXPECT_EQ(image.ColorCount(), 0u);
    // The base class has no file format of its own, so both calls report failure.
    EXPECT_EQ(image.Read("x"), 0);
    EXPECT_EQ(image.Write("x"), 0);
}

TEST(ImageData, ColourCountRules) {
    struct Case {
        unsigned bits;
        std::uint32_t clrUsed;
        std::uint32_t count;
    };
    for (Case c : {Case{1, 0, 2}, Case{4, 0, 16}, Case{8, 0, 256}, Case{8, 20, 20}, Case{16, 0, 0},
                   Case{24, 0, 0}, Case{24, 5, 5}, Case{32, 0, 0}}) {
        SCOPED_TRACE(c.bits);
        Bytes file = PlainBmp(c.bits, c.clrUsed);
        BMPImage image;
        ASSERT_EQ(image.ReadMemory(file.data(), file.size()), 1);
        EXPECT_EQ(image.ColorCount(), c.count);
    }
}

TEST(ImageData, SharedPictureOutlivesOneOwnerAndIsFreedOnce) {
    // The count covers the whole program, so the test compares it with its value at the start, not
    // with zero.
    const std::size_t before = img::HeldBytes();
    int destroyed = 0;
    {
        Bytes file = PlainBmp(24, 0, 5, 3);
        auto first = std::make_unique<BMPImage>();
        ASSERT_EQ(first->ReadMemory(file.data(), file.size()), 1);
        // The cache hangs on the shared record, not on the image, so it has to survive until the
        // last owner goes.
        first->Data()->display = std::make_unique<CountingCache>(destroyed);
        Image second;
        second.ShareData(*first);
        EXPECT_EQ(second.Data(), first->Data());
        EXPECT_EQ(second.Data()->refCount, 2);
        const std::uint8_t* dib = first->Data()->dib;
        // Drops one of two owners: the count falls to 1 and the same bitmap address stays in use.
        first.reset();
        EXPECT_EQ(destroyed, 0);
        EXPECT_EQ(second.Data()->dib, dib);
        EXPECT_EQ(second.Width(), 5);
        EXPECT_EQ(second.Data()->refCount, 1);
    }
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(img::HeldBytes(), before);
}

TEST(ImageData, ReadingIntoASharedImageLeavesTheOtherPictureAlone) {
    Bytes small = PlainBmp(24, 0, 2, 2);
    Bytes large = PlainBmp(8, 0, 7, 4);
    BMPImage reader;
    ASSERT_EQ(reader.ReadMemory(small.data(), small.size()), 1);
    Image keeper;
    keeper.ShareData(reader);
    // A copy of the bytes, because comparing pointers would not notice a read that overwrote the
    // shared bitmap in place.
    const Bytes kept(keeper.Data()->dib, keeper.Data()->dib + keeper.Data()->dibSize);
    ASSERT_EQ(reader.ReadMemory(large.data(), large.size()), 1);
    // Reading replaces the record of the reader only; the keeper holds on to the old one.
    EXPECT_NE(reader.Data(), keeper.Data());
    EXPECT_EQ(reader.Width(), 7);
    EXPECT_EQ(keeper.Width(), 2);
    EXPECT_EQ(Bytes(keeper.Data()->dib, keeper.Data()->dib + keeper.Data()->dibSize), kept);
    // A failed read leaves the reader empty and the keeper still whole.
    Bytes bad = small;
    bad[0] = 'X';
    EXPECT_EQ(reader.ReadMemory(bad.data(), bad.size()), 0);
    EXPECT_EQ(reader.Width(), 0);
    // Sharing an empty image also lets go of the picture the keeper had.
    keeper.ShareData(reader);
    EXPECT_EQ(keeper.Width(), 0);
}

TEST(ImageData, ReadingIntoAnImageThatSharesAnEmptyRecordLeavesTheOtherEmpty) {
    BMPImage reader;
    Image other;
    // Even an empty record must not be filled in place while two images hold it, or the other
    // image would suddenly show the picture.
    other.ShareData(reader);
    Bytes file = PlainBmp(24, 0, 2, 2);
    ASSERT_EQ(reader.ReadMemory(file.data(), file.size()), 1);
    EXPECT_EQ(reader.Width(), 2);
    EXPECT_EQ(other.Width(), 0);
    EXPECT_EQ(other.Data()->refCount, 1);
}

TEST(ImageData, ResetDataOnAnEmptyRecordKeepsIt) {
    Image image;
    ImageData* record = image.Data();
    // With no picture to drop and no other owner, the record itself is kept, so pointers to it
    // stay valid.
    image.ResetData();
    EXPECT_EQ(image.Data(), record);
    // Sharing with itself must neither free the record nor leave the count at 2.
    image.ShareData(image);
    EXPECT_EQ(image.Data()->refCount, 1);
}

TEST(ImageData, PackedBitmapLayout) {
    Bytes file = PlainBmp(4, 0, 3, 2);
    BMPImage image;
    ASSERT_EQ(image.ReadMemory(file.data(), file.size()), 1);
    const ImageData& d = *image.Data();
    EXPECT_EQ(d.rowBytes, 4u);
    // Header, 16 palette entries of 4 bytes and two rows: 40 + 64 + 8 = 112 bytes. Three 4-bit
    // pixels are 12 bits, padded to 4 bytes.
    EXPECT_EQ(d.dibSize, 40u + 16 * 4 + 2 * 4);
    EXPECT_EQ(img::GetU32(d.dib), 40u);
}

} // namespace
