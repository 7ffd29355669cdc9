// Checked size arithmetic: a table of boundary cases, and the output untouched on failure.

#include "core/image/checked_size.h"
#include "core/image/image_memory.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Starting value of each output. A refused call must leave it in place, which shows that no
// wrapped result was stored.
constexpr std::uint32_t kSentinel = 0xDEADBEEF;
constexpr std::size_t kMax = std::numeric_limits<std::size_t>::max();

TEST(CheckedSize, MulAndAddBoundaries) {
    struct Case {
        std::size_t a, b;
        bool mulOk, addOk;
    };
    // kMax is odd, so 2 * (kMax / 2) is kMax - 1 and fits, while one more in the second factor
    // makes the product wrap to 0. The last row relies on a 64-bit size_t: 2^32 * 2^32 is 2^64,
    // just too large.
    for (Case c :
         {Case{0, kMax, true, true}, Case{1, kMax, true, false}, Case{2, kMax / 2, true, true},
          Case{2, kMax / 2 + 1, false, true}, Case{kMax, kMax, false, false},
          Case{std::size_t{1} << 32, std::size_t{1} << 32, false, true}}) {
        std::size_t out = kSentinel;
        EXPECT_EQ(img::CheckedMul(c.a, c.b, out), c.mulOk);
        if (c.mulOk) {
            EXPECT_EQ(out, c.a * c.b);
        } else {
            EXPECT_EQ(out, kSentinel);
        }
        out = kSentinel;
        EXPECT_EQ(img::CheckedAdd(c.a, c.b, out), c.addOk);
        if (c.addOk) {
            EXPECT_EQ(out, c.a + c.b);
        } else {
            EXPECT_EQ(out, kSentinel);
        }
    }
}

TEST(CheckedSize, RowBytes) {
    struct Case {
        std::uint32_t width, bits;
        bool ok;
        std::uint32_t rowBytes;
    };
    // Rows are padded to whole 32-bit words: 33 pixels of 1 bit take two words, 8 bytes, and 5
    // pixels of 24 bits are 120 bits, 16 bytes. 0x7FFFFFFF pixels of 16 bits would pad to exactly
    // 2^32 bytes, one more than the output can hold.
    for (Case c :
         {Case{1, 1, true, 4}, Case{32, 1, true, 4}, Case{33, 1, true, 8}, Case{1, 24, true, 4},
          Case{4, 24, true, 12}, Case{5, 24, true, 16}, Case{3, 4, true, 4}, Case{9, 4, true, 8},
          Case{65535, 32, true, 262140}, Case{0, 8, false, 0}, Case{8, 0, false, 0},
          Case{0xFFFFFFFF, 32, false, 0}, Case{0x7FFFFFFF, 16, false, 0}}) {
        SCOPED_TRACE(c.width);
        std::uint32_t out = kSentinel;
        EXPECT_EQ(img::DibRowBytes(c.width, c.bits, out), c.ok);
        EXPECT_EQ(out, c.ok ? c.rowBytes : kSentinel);
    }
}

TEST(CheckedSize, BlockSizeRespectsOverflowAndTheLimit) {
    // The limit is shared by the whole program, so it is put back at the end. The checks between
    // are EXPECTs, which let the test run on to that line.
    const std::size_t limit = img::BufferLimit();
    img::SetBufferLimit(1000);
    struct Case {
        std::uint32_t colors, rowBytes, height;
        bool ok;
        std::size_t size;
    };
    // The size is 40 + 4 * colors + rowBytes * height. 40 + 8 + 8 * 119 is 1000 and just meets the
    // limit; one row more gives 1008.
    for (Case c : {Case{0, 4, 1, true, 44}, Case{240, 0, 0, true, 1000},
                   Case{2, 8, 119, true, 1000}, Case{2, 8, 120, false, 0},
                   Case{0xFFFFFFFF, 4, 1, false, 0}, Case{0, 0xFFFFFFFF, 0xFFFFFFFF, false, 0}}) {
        std::size_t out = kSentinel;
        EXPECT_EQ(img::DibBlockSize(c.colors, c.rowBytes, c.height, out), c.ok);
        EXPECT_EQ(out, c.ok ? c.size : kSentinel);
    }
    img::SetBufferLimit(limit);
}

TEST(CheckedSize, RefusedBufferIsEmpty) {
    const std::size_t limit = img::BufferLimit();
    img::SetBufferLimit(100);
    EXPECT_FALSE(img::Buffer::Zeroed(101));
    // Zero is refused although it is below the limit, so an empty buffer has one meaning: no
    // memory.
    EXPECT_FALSE(img::Buffer::Zeroed(0));
    img::Buffer ok = img::Buffer::Zeroed(100);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok.data()[99], 0);
    img::SetBufferLimit(limit);
}

} // namespace
