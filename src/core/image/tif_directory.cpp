/*
 * Collects the wanted directory entries in one sequential pass, then decodes their values on
 * request. ReadTiffDirectory files each usable entry under its tag, and TiffValue later takes a
 * value from the entry's four raw bytes or seeks to it in the file. That seek moves the shared
 * reader and is not undone, so callers must position the reader again before reading on.
 */
#include "core/image/tif_directory.h"

namespace img {

namespace {
constexpr std::uint16_t kShort = 3;
constexpr std::uint16_t kLong = 4;

TiffEntry* Slot(TiffDirectory& dir, std::uint16_t tag) {
    switch (tag) {
    case 256:
        return &dir.width;
    case 257:
        return &dir.height;
    case 258:
        return &dir.bitsPerSample;
    case 259:
        return &dir.compression;
    case 262:
        return &dir.photometric;
    case 266:
        return &dir.fillOrder;
    case 273:
        return &dir.stripOffsets;
    case 277:
        return &dir.samplesPerPixel;
    case 278:
        return &dir.rowsPerStrip;
    case 279:
        return &dir.stripByteCounts;
    case 284:
        return &dir.planarConfig;
    case 320:
        return &dir.colorMap;
    default:
        return nullptr;
    }
}

// Bytes 01 02 give 258 in big-endian order and 513 in little-endian; at most 4 bytes fit the
// result.
std::uint32_t Decode(const std::uint8_t* p, std::uint32_t bytes, bool bigEndian) {
    std::uint32_t v = 0;
    for (std::uint32_t i = 0; i < bytes; ++i) {
        v = bigEndian ? v << 8 | p[i] : v | std::uint32_t{p[i]} << (8 * i);
    }
    return v;
}
} // namespace

// The caller sets dir.bigEndian beforehand. When the data ends early this returns false, but
// entries already stored stay in dir.
bool ReadTiffDirectory(ByteReader& in, TiffDirectory& dir) {
    std::uint16_t entries = 0;
    if (!in.ReadU16(entries, dir.bigEndian)) {
        return false;
    }
    for (std::uint32_t i = 0; i < entries; ++i) {
        std::uint16_t tag = 0;
        TiffEntry entry;
        // All 12 bytes are consumed even for an unwanted tag, which keeps the next entry aligned.
        if (!in.ReadU16(tag, dir.bigEndian) || !in.ReadU16(entry.type, dir.bigEndian) ||
            !in.ReadU32(entry.count, dir.bigEndian) || !in.ReadBytes(entry.raw, 4)) {
            return false;
        }
        TiffEntry* slot = Slot(dir, tag);
        // If a tag occurs twice, the later usable entry replaces the earlier one.
        if (slot != nullptr && (entry.type == kShort || entry.type == kLong) && entry.count > 0) {
            entry.present = true;
            *slot = entry;
        }
    }
    return true;
}

bool TiffValue(ByteReader& in, const TiffEntry& entry, bool bigEndian, std::uint32_t index,
               std::uint32_t& out) {
    if (!entry.present || index >= entry.count) {
        return false;
    }
    const std::uint32_t size = entry.type == kLong ? 4 : 2;
    // Two SHORT values fill the field exactly; three need 6 bytes, so the field is then an offset.
    // The 64-bit product keeps a huge count from wrapping to a small size.
    if (std::uint64_t{entry.count} * size <= 4) {
        out = Decode(entry.raw + index * size, size, bigEndian);
        return true;
    }
    // For LONG values at offset 200, index 3 is read at 212; the 64-bit sum cannot wrap back to
    // the file's start.
    const std::uint64_t at =
        std::uint64_t{Decode(entry.raw, 4, bigEndian)} + std::uint64_t{index} * size;
    std::uint8_t bytes[4];
    if (!in.Seek(at) || !in.ReadBytes(bytes, size)) {
        return false;
    }
    out = Decode(bytes, size, bigEndian);
    return true;
}

std::uint32_t TiffValueOr(ByteReader& in, const TiffEntry& entry, bool bigEndian,
                          std::uint32_t fallback) {
    std::uint32_t value = 0;
    return TiffValue(in, entry, bigEndian, 0, value) ? value : fallback;
}

} // namespace img
