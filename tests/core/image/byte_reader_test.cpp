// The bounds-checked byte reader, over memory and over file streams.

#include "core/image/byte_reader.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Five bytes, one more than a 32-bit read takes: such a read fits at offset 0 or 1 and fails from
// offset 2 on.
const std::uint8_t kBytes[] = {0x12, 0x34, 0x56, 0x78, 0x9A};

TEST(ByteReader, ReadsBothByteOrders) {
    img::ByteReader in(kBytes, sizeof kBytes);
    std::uint16_t a = 0, b = 0;
    std::uint32_t c = 0;
    ASSERT_TRUE(in.ReadU16LE(a));
    ASSERT_TRUE(in.ReadU16BE(b));
    EXPECT_EQ(a, 0x3412);
    EXPECT_EQ(b, 0x5678);
    // The two 16-bit reads used up offsets 0 to 3, so a four-byte read has to go back first.
    ASSERT_TRUE(in.Seek(0));
    ASSERT_TRUE(in.ReadU32BE(c));
    EXPECT_EQ(c, 0x12345678u);
    // From offset 1 the read ends exactly at the size, the last position where four bytes still
    // fit.
    ASSERT_TRUE(in.Seek(1));
    ASSERT_TRUE(in.ReadU32LE(c));
    EXPECT_EQ(c, 0x9A785634u);
}

TEST(ByteReader, RefusesToPassTheEndAndLeavesOutputsAlone) {
    img::ByteReader in(kBytes, sizeof kBytes);
    ASSERT_TRUE(in.Seek(3));
    std::uint32_t value = 0xDEADBEEF;
    EXPECT_FALSE(in.ReadU32LE(value));
    EXPECT_EQ(value, 0xDEADBEEFu);
    EXPECT_EQ(in.Tell(), 3u); // a failed read does not move
    // 3 + 3 would be 6, past the end. 3 + 2 lands on 5, which is a valid position although nothing
    // can be read there.
    EXPECT_FALSE(in.Skip(3));
    EXPECT_TRUE(in.Skip(2));
    EXPECT_EQ(in.Next(), -1);
    EXPECT_FALSE(in.Seek(6));
    EXPECT_TRUE(in.Seek(5));
    std::uint8_t out[4] = {1, 2, 3, 4};
    EXPECT_EQ(in.ReadUpTo(out, 4), 0u);
    EXPECT_EQ(out[0], 1);
}

TEST(ByteReader, StreamFromItsCurrentPositionAcrossManyWindows) {
    std::string data(300000, '\0');
    for (std::size_t i = 0; i < data.size(); ++i) {
        data[i] = static_cast<char>(i * 7);
    }
    std::istringstream stream("skip" + data);
    // The reader's offset 0 is the stream's position at construction, so the four prefix bytes
    // count neither in Size() nor in Seek().
    stream.seekg(4);
    img::ByteReader in(stream);
    ASSERT_FALSE(in.Failed());
    EXPECT_EQ(in.Size(), data.size());
    std::string whole(data.size(), '\0');
    ASSERT_EQ(in.ReadUpTo(reinterpret_cast<std::uint8_t*>(whole.data()), 1000), 1000u);
    // Asks for 1000 bytes more than remain; the short count, 299000, is the expected result.
    ASSERT_EQ(in.ReadUpTo(reinterpret_cast<std::uint8_t*>(whole.data()) + 1000, data.size()),
              data.size() - 1000);
    EXPECT_EQ(whole, data);
    ASSERT_TRUE(in.Seek(200001));
    EXPECT_EQ(in.Next(), static_cast<std::uint8_t>(200001 * 7));
    // Seeks backwards over nearly 200000 bytes, so data already passed must be readable again.
    ASSERT_TRUE(in.Seek(3));
    std::uint8_t b = 0;
    ASSERT_TRUE(in.ReadU8(b));
    EXPECT_EQ(b, static_cast<std::uint8_t>(21));
}

TEST(ByteReader, FailedStreamIsEmpty) {
    std::istringstream stream("abc");
    stream.setstate(std::ios::failbit);
    img::ByteReader in(stream);
    EXPECT_TRUE(in.Failed());
    EXPECT_EQ(in.Next(), -1);
}

} // namespace
