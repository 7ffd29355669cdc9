#include "core/model/zip_store.h"

#include <array>
#include <limits>

namespace {

std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[n] = c;
    }
    return table;
}

void Put16(std::string& out, std::uint32_t value) {
    out.push_back(static_cast<char>(value & 0xff));
    out.push_back(static_cast<char>((value >> 8) & 0xff));
}

void Put32(std::string& out, std::uint32_t value) {
    Put16(out, value & 0xffff);
    Put16(out, value >> 16);
}

constexpr std::uint32_t kVersion = 20;                      // 2.0: what stored entries need
constexpr std::uint32_t kDosDate = (0 << 9) | (1 << 5) | 1; // 1980-01-01
constexpr std::uint64_t kLimit = std::numeric_limits<std::uint32_t>::max();

} // namespace

std::uint32_t Crc32(std::string_view bytes) {
    static const std::array<std::uint32_t, 256> kTable = MakeCrcTable();
    std::uint32_t crc = 0xffffffffu;
    for (const char c : bytes) {
        crc = kTable[(crc ^ static_cast<unsigned char>(c)) & 0xff] ^ (crc >> 8);
    }
    return crc ^ 0xffffffffu;
}

bool ZipStore::Add(const std::string& name, std::string_view bytes) {
    const std::uint64_t offset = entries.size();
    if (offset + 30 + name.size() + bytes.size() > kLimit || name.size() > 0xffff ||
        count == 0xffff) {
        return false;
    }
    const std::uint32_t crc = Crc32(bytes);
    const std::uint32_t size = static_cast<std::uint32_t>(bytes.size());
    // Local file header.
    Put32(entries, 0x04034b50);
    Put16(entries, kVersion);
    Put16(entries, 0); // flags
    Put16(entries, 0); // method: stored
    Put16(entries, 0); // time
    Put16(entries, kDosDate);
    Put32(entries, crc);
    Put32(entries, size); // compressed size
    Put32(entries, size);
    Put16(entries, static_cast<std::uint32_t>(name.size()));
    Put16(entries, 0); // extra field length
    entries += name;
    entries.append(bytes.data(), bytes.size());
    // Central directory record.
    Put32(directory, 0x02014b50);
    Put16(directory, kVersion); // made by
    Put16(directory, kVersion); // needed
    Put16(directory, 0);
    Put16(directory, 0);
    Put16(directory, 0);
    Put16(directory, kDosDate);
    Put32(directory, crc);
    Put32(directory, size);
    Put32(directory, size);
    Put16(directory, static_cast<std::uint32_t>(name.size()));
    Put16(directory, 0); // extra field
    Put16(directory, 0); // comment
    Put16(directory, 0); // disk number
    Put16(directory, 0); // internal attributes
    Put32(directory, 0); // external attributes
    Put32(directory, static_cast<std::uint32_t>(offset));
    directory += name;
    ++count;
    return true;
}

bool ZipStore::Finish(std::string& archive) const {
    if (static_cast<std::uint64_t>(entries.size()) + directory.size() + 22 > kLimit) {
        return false;
    }
    archive = entries;
    archive += directory;
    // End of central directory record.
    Put32(archive, 0x06054b50);
    Put16(archive, 0); // this disk
    Put16(archive, 0); // the directory's disk
    Put16(archive, count);
    Put16(archive, count);
    Put32(archive, static_cast<std::uint32_t>(directory.size()));
    Put32(archive, static_cast<std::uint32_t>(entries.size()));
    Put16(archive, 0); // comment length
    return true;
}
