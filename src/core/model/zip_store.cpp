/*
 * Builds an archive of uncompressed entries and computes the checksums it carries. Add checks that
 * the finished archive will fit the format's fields, then notes the entry and the offset its local
 * header will have. Finish and Write emit the entries in the order they were added, followed by
 * Directory; the noted offsets hold only for that order. Crc32 works through tables built on first
 * use, and Crc32Joined combines two finished sums without needing the bytes.
 */
#include "core/model/zip_store.h"

#include <array>
#include <limits>

namespace {

// Eight tables, so that eight bytes are taken a step: table k gives a byte's CRC once k
// zero bytes more have followed it.
using CrcTables = std::array<std::array<std::uint32_t, 256>, 8>;

// Table 0 runs each byte value through eight shifts: 128 is down to 1 after seven, and the eighth
// turns it into 0xEDB88320. Each later table runs the one before it through one more zero byte.
CrcTables MakeCrcTables() {
    CrcTables tables{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        tables[0][n] = c;
    }
    for (std::uint32_t n = 0; n < 256; ++n) {
        for (std::size_t k = 1; k < 8; ++k) {
            const std::uint32_t before = tables[k - 1][n];
            tables[k][n] = tables[0][before & 0xff] ^ (before >> 8);
        }
    }
    return tables;
}

// The CRC register as a vector over GF(2): matrix[n] is where bit n goes.
using Gf2Matrix = std::array<std::uint32_t, 32>;

// XORs together the columns for the bits set in vector: 5 gives matrix[0] ^ matrix[2].
std::uint32_t Times(const Gf2Matrix& matrix, std::uint32_t vector) {
    std::uint32_t sum = 0;
    for (int n = 0; vector != 0; ++n, vector >>= 1) {
        if ((vector & 1) != 0) {
            sum ^= matrix[n];
        }
    }
    return sum;
}

Gf2Matrix Squared(const Gf2Matrix& matrix) {
    Gf2Matrix square{};
    for (int n = 0; n < 32; ++n) {
        // Applying the matrix to its own columns gives the same step done twice, so n zero bits
        // become 2n.
        square[n] = Times(matrix, matrix[n]);
    }
    return square;
}

void Put16(std::string& out, std::uint32_t value) {
    out.push_back(static_cast<char>(value & 0xff));
    out.push_back(static_cast<char>((value >> 8) & 0xff));
}

// Low byte first, whatever the host's order: 0x04034b50 goes out as 50 4b 03 04.
void Put32(std::string& out, std::uint32_t value) {
    Put16(out, value & 0xffff);
    Put16(out, value >> 16);
}

constexpr std::uint32_t kVersion = 20;                      // 2.0: what stored entries need
constexpr std::uint32_t kDosDate = (0 << 9) | (1 << 5) | 1; // 1980-01-01
constexpr std::uint64_t kLimit = std::numeric_limits<std::uint32_t>::max();
// The bytes LocalHeader and Directory write besides the names. Add works out sizes and offsets
// from them, so a field added there must be counted here.
constexpr std::uint64_t kLocalHeader = 30, kDirectoryRecord = 46, kEndRecord = 22;

} // namespace

std::uint32_t Crc32(std::string_view bytes) {
    static const CrcTables kTables = MakeCrcTables();
    std::uint32_t crc = 0xffffffffu;
    const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t left = bytes.size();
    for (; left >= 8; left -= 8, at += 8) {
        // The register is folded into the first four bytes. The first byte has seven more after it
        // in this step, hence table 7; the last has none, hence table 0.
        const std::uint32_t low = crc ^ (at[0] | std::uint32_t{at[1]} << 8 |
                                         std::uint32_t{at[2]} << 16 | std::uint32_t{at[3]} << 24);
        crc = kTables[7][low & 0xff] ^ kTables[6][(low >> 8) & 0xff] ^
              kTables[5][(low >> 16) & 0xff] ^ kTables[4][low >> 24] ^ kTables[3][at[4]] ^
              kTables[2][at[5]] ^ kTables[1][at[6]] ^ kTables[0][at[7]];
    }
    for (; left > 0; --left, ++at) {
        crc = kTables[0][(crc ^ *at) & 0xff] ^ (crc >> 8);
    }
    return crc ^ 0xffffffffu;
}

std::uint32_t Crc32Joined(std::uint32_t first, std::uint32_t second, std::uint64_t secondSize) {
    // The first part's CRC runs on through secondSize zero bytes (its register multiplied by
    // x^(8 secondSize), by squaring), then takes in the second part's.
    Gf2Matrix odd{}; // one zero bit
    odd[0] = 0xEDB88320u;
    for (int n = 1; n < 32; ++n) {
        odd[n] = std::uint32_t{1} << (n - 1);
    }
    Gf2Matrix even = Squared(odd); // two zero bits
    odd = Squared(even);           // four
    // Each set bit of secondSize applies the matrix for that many bytes: 5 uses those for 1 and 4
    // and skips 2. A size of 0 leaves first as it is, and since the CRC of no bytes is 0, the join
    // then gives first.
    while (secondSize != 0) {
        even = Squared(odd); // a zero byte, then two, four, ...
        if ((secondSize & 1) != 0) {
            first = Times(even, first);
        }
        secondSize >>= 1;
        if (secondSize == 0) {
            break;
        }
        odd = Squared(even);
        if ((secondSize & 1) != 0) {
            first = Times(odd, first);
        }
        secondSize >>= 1;
    }
    return first ^ second;
}

bool ZipStore::Add(const std::string& name, std::string_view bytes) {
    return Add(name, bytes, Crc32(bytes));
}

bool ZipStore::Add(const std::string& name, std::string_view bytes, std::uint32_t crc) {
    std::uint64_t names = name.size();
    for (const Entry& entry : entries) {
        names += entry.name.size();
    }
    // A name counts twice, in its local header and in the directory. In an empty store, a one-byte
    // name with 10 bytes of data comes to 41 + 47 + 22 = 110. A refusal leaves the store
    // unchanged.
    const std::uint64_t after = size + kLocalHeader + name.size() + bytes.size();
    const std::uint64_t directory = kDirectoryRecord * (entries.size() + 1) + names;
    if (after + directory + kEndRecord > kLimit || name.size() > 0xffff ||
        entries.size() >= 0xffff) {
        return false;
    }
    entries.push_back({name, bytes, crc, static_cast<std::uint32_t>(size)});
    size = after;
    return true;
}

std::string ZipStore::LocalHeader(const Entry& entry) const {
    std::string header;
    const auto bytes = static_cast<std::uint32_t>(entry.bytes.size());
    Put32(header, 0x04034b50);
    Put16(header, kVersion);
    Put16(header, 0); // flags
    Put16(header, 0); // method: stored
    Put16(header, 0); // time
    Put16(header, kDosDate);
    Put32(header, entry.crc);
    Put32(header, bytes); // compressed size
    Put32(header, bytes);
    Put16(header, static_cast<std::uint32_t>(entry.name.size()));
    Put16(header, 0); // extra field length
    header += entry.name;
    return header;
}

std::string ZipStore::Directory() const {
    std::string directory;
    for (const Entry& entry : entries) {
        const auto bytes = static_cast<std::uint32_t>(entry.bytes.size());
        Put32(directory, 0x02014b50);
        Put16(directory, kVersion); // made by
        Put16(directory, kVersion); // needed
        Put16(directory, 0);
        Put16(directory, 0);
        Put16(directory, 0);
        Put16(directory, kDosDate);
        Put32(directory, entry.crc);
        Put32(directory, bytes);
        Put32(directory, bytes);
        Put16(directory, static_cast<std::uint32_t>(entry.name.size()));
        Put16(directory, 0); // extra field
        Put16(directory, 0); // comment
        Put16(directory, 0); // disk number
        Put16(directory, 0); // internal attributes
        Put32(directory, 0); // external attributes
        Put32(directory, entry.offset);
        directory += entry.name;
    }
    // Taken before the end record is appended, because that record states the length of the entry
    // records alone. The directory starts where the local data ends, which is size.
    const auto records = static_cast<std::uint32_t>(directory.size());
    // End of central directory record.
    Put32(directory, 0x06054b50);
    Put16(directory, 0); // this disk
    Put16(directory, 0); // the directory's disk
    Put16(directory, static_cast<std::uint32_t>(entries.size()));
    Put16(directory, static_cast<std::uint32_t>(entries.size()));
    Put32(directory, records);
    Put32(directory, static_cast<std::uint32_t>(size));
    Put16(directory, 0); // comment length
    return directory;
}

void ZipStore::Finish(std::string& archive) const {
    archive.clear();
    for (const Entry& entry : entries) {
        archive += LocalHeader(entry);
        archive.append(entry.bytes.data(), entry.bytes.size());
    }
    archive += Directory();
}

// Stops at the first short write, with the earlier parts already handed to out. An empty entry
// passes, as 0 bytes asked and 0 written agree. out is neither flushed nor closed here.
bool ZipStore::Write(std::FILE* out) const {
    const auto put = [out](std::string_view bytes) {
        return std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    };
    for (const Entry& entry : entries) {
        if (!put(LocalHeader(entry)) || !put(entry.bytes)) {
            return false;
        }
    }
    return put(Directory());
}
