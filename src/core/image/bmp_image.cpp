/*
 * Loads a BMP into a packed bitmap block and saves such a block again. The three read entries
 * differ only in where the bytes come from: each hands a ByteReader to Decode, which checks the
 * file header, gets the geometry from ReadBmpLayout, then copies the file's bytes or has
 * BuildPlainBmp rebuild them before Adopt takes the block. Write opens the file and leaves the
 * bytes to WriteStream. Reading and writing both overwrite fileHeader.
 */
#include "core/image/bmp_image.h"
#include "core/image/reader_entry.h"

#include "core/image/bmp_decode.h"
#include "core/image/checked_size.h"
#include "core/image/dib_format.h"

#include <algorithm>
#include <fstream>
#include <utility>

namespace {
constexpr std::size_t kChunkBytes = 30720;
}

int BMPImage::Read(const std::string& fileName) {
    return img::ReadPictureFile(*this, fileName,
                                [this](img::ByteReader& in) { return Decode(in); });
}

int BMPImage::ReadStream(std::istream& stream) {
    return img::ReadPictureStream(*this, stream,
                                  [this](img::ByteReader& in) { return Decode(in); });
}

int BMPImage::ReadMemory(const std::uint8_t* bytes, std::size_t size) {
    return img::ReadPictureMemory(*this, bytes, size,
                                  [this](img::ByteReader& in) { return Decode(in); });
}

int BMPImage::Decode(img::ByteReader& in) {
    if (!in.ReadBytes(fileHeader, 14) || fileHeader[0] != 'B' || fileHeader[1] != 'M') {
        SetProblem("not a BMP file");
        return 0;
    }
    // A file size of 14 or less cannot hold a picture; some writers leave it 0, and such
    // files are refused.
    if (static_cast<std::int32_t>(img::GetU32(fileHeader + 2)) <= 14) {
        // The size is compared as a signed number, so a field of 0x80000000 or more counts as
        // negative and is refused here too.
        return 0;
    }
    img::BmpLayout l;
    std::string problem;
    if (!img::ReadBmpLayout(in, img::GetU32(fileHeader + 10), l, problem)) {
        SetProblem(std::move(problem));
        return 0;
    }
    img::DibBlock dib;
    if (l.plain) {
        // The file behind its file header is the packed bitmap; what the file does not
        // supply stays zero.
        dib = img::NewDib(static_cast<std::uint32_t>(l.width), l.Rows(), l.bitCount, l.colors);
        if (!dib.block || !in.Seek(14)) {
            return 0;
        }
        // The file's own 40 header bytes replace the ones NewDib filled in. Anything in the file
        // beyond the block's size is left unread.
        in.ReadUpTo(dib.block.data(), dib.block.size());
    } else {
        dib = img::BuildPlainBmp(in, l);
        if (!dib.block) {
            return 0;
        }
    }
    Adopt(std::move(dib.block), dib.rowBytes);
    return 1;
}

int BMPImage::Write(const std::string& fileName) {
    // Tested before the file is opened, because trunc would empty an existing file.
    if (data->dib == nullptr) {
        return 0;
    }
    std::ofstream file(fileName, std::ios::binary | std::ios::trunc);
    if (!file || WriteStream(file) == 0) {
        return 0;
    }
    // Closing writes out what is still buffered and can fail, so the result is taken after it.
    file.close();
    return file.fail() ? 0 : 1;
}

int BMPImage::WriteStream(std::ostream& file) {
    if (data->dib == nullptr) {
        return 0;
    }
    const std::uint32_t colors = ColorCount();
    std::size_t needed = 0;
    if (!img::DibBlockSize(colors, data->rowBytes, Height(), needed) || needed > data->dibSize ||
        needed + 14 > 0xFFFFFFFFu) {
        return 0; // the header describes more than the block holds
    }
    // 14 + 40 bytes of headers plus the table: 1078 for 256 colours, 54 for none.
    const std::uint32_t offBits = 54 + 4 * colors;
    const std::uint32_t size = static_cast<std::uint32_t>(needed + 14);
    fileHeader[0] = 'B';
    fileHeader[1] = 'M';
    img::PutU32(fileHeader + 2, size);
    img::PutU32(fileHeader + 6, 0);
    img::PutU32(fileHeader + 10, offBits);
    file.write(reinterpret_cast<const char*>(fileHeader), 14);
    for (std::size_t at = 0; at < needed; at += kChunkBytes) {
        std::size_t chunk = std::min(kChunkBytes, needed - at);
        file.write(reinterpret_cast<const char*>(data->dib + at),
                   static_cast<std::streamsize>(chunk));
    }
    // A failed stream ignores further writes, so one test after the flush covers the header and
    // every chunk.
    file.flush();
    return file.fail() ? 0 : 1;
}
