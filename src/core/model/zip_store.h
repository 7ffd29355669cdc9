#pragma once
// A ZIP archive of stored (uncompressed) entries, which every ZIP reader opens: for each
// entry a local header, its bytes, then the central directory and its end record. Names
// are ASCII; times are the format's earliest (1980-01-01 00:00), so the same entries give
// the same bytes. No ZIP64: the whole archive stays under 4 GiB.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// The CRC-32 of ZIP and PNG (polynomial 0xEDB88320, reflected, inverted before and after).
std::uint32_t Crc32(std::string_view bytes);
// The CRC-32 of a text whose first part has CRC first and whose second part, of
// secondSize bytes, has CRC second: parts can be summed apart and joined in order.
std::uint32_t Crc32Joined(std::uint32_t first, std::uint32_t second, std::uint64_t secondSize);

class ZipStore {
public:
    // The entry's bytes are not copied: they must stay as they are until the archive is
    // written. False when the archive would pass what the format without ZIP64 holds.
    bool Add(const std::string& name, std::string_view bytes);
    // The same with the bytes' CRC-32 known already.
    bool Add(const std::string& name, std::string_view bytes, std::uint32_t crc);
    // The whole archive in memory.
    void Finish(std::string& archive) const;
    // The whole archive written to out; false when writing failed.
    bool Write(std::FILE* out) const;

private:
    struct Entry {
        std::string name;
        std::string_view bytes;
        std::uint32_t crc;
        std::uint32_t offset;
    };
    std::string LocalHeader(const Entry& entry) const;
    std::string Directory() const; // the central directory and its end record
    std::vector<Entry> entries;
    std::uint64_t size = 0; // of the local headers and data so far
};
