#pragma once
// A ZIP archive of stored (uncompressed) entries, which every ZIP reader opens: for each
// entry a local header, its bytes, then the central directory and its end record. Names
// are ASCII; times are the format's earliest (1980-01-01 00:00), so the same entries give
// the same bytes. No ZIP64: the whole archive stays under 4 GiB.

#include <cstdint>
#include <string>
#include <string_view>

// The CRC-32 of ZIP and PNG (polynomial 0xEDB88320, reflected, inverted before and after).
std::uint32_t Crc32(std::string_view bytes);

class ZipStore {
public:
    // False when the archive would pass what the format without ZIP64 holds.
    bool Add(const std::string& name, std::string_view bytes);
    // The archive so far with its central directory; false when it would be too large.
    bool Finish(std::string& archive) const;

private:
    std::string entries;   // local headers and data
    std::string directory; // central directory records
    std::uint32_t count = 0;
};
