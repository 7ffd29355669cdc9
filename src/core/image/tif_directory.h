#pragma once
// The first image file directory of a TIFF file, reduced to the tags the reader uses.

#include "core/image/byte_reader.h"

#include <cstdint>

namespace img {

// One directory entry: its value field is kept raw, since it holds the values themselves
// when they fit in 4 bytes and their file offset otherwise.
struct TiffEntry {
    std::uint16_t type = 0;
    std::uint32_t count = 0;
    std::uint8_t raw[4] = {};
    bool present = false;
};

struct TiffDirectory {
    bool bigEndian = false;
    TiffEntry width, height, bitsPerSample, compression, photometric, fillOrder, stripOffsets,
        samplesPerPixel, rowsPerStrip, stripByteCounts, planarConfig, colorMap;
};

// Reads the directory at the reader's position. Entries of types other than SHORT and
// LONG are skipped.
bool ReadTiffDirectory(ByteReader& in, TiffDirectory& dir);

// Value `index` of a SHORT or LONG entry, from the entry itself or from the file.
bool TiffValue(ByteReader& in, const TiffEntry& entry, bool bigEndian, std::uint32_t index,
               std::uint32_t& out);

// The entry's first value, or `fallback` when the entry is absent or unreadable.
std::uint32_t TiffValueOr(ByteReader& in, const TiffEntry& entry, bool bigEndian,
                          std::uint32_t fallback);

} // namespace img
