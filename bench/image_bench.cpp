// Decoding speed of the picture readers on 2000 x 1500 pictures held in memory, in
// megapixels per second, with the peak bytes each reader holds beyond the finished picture.

#include "core/image/bmp_image.h"
#include "core/image/gif_image.h"
#include "core/image/image_memory.h"
#include "core/image/pcx_image.h"
#include "core/image/tga_image.h"
#include "core/image/tif_image.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr std::uint32_t kWidth = 2000;
constexpr std::uint32_t kHeight = 1500;

// The cast keeps only the low byte, which U16 relies on: it passes the whole value first and the
// value shifted by 8 second.
void U8(Bytes& b, unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v));
}
// Low byte first, as all five formats here are written: 2000 (0x07D0) becomes D0 07.
void U16(Bytes& b, unsigned v) {
    U8(b, v), U8(b, v >> 8);
}
void U32(Bytes& b, std::uint32_t v) {
    U16(b, v & 0xFFFF), U16(b, v >> 16);
}

// A photograph-like picture: smooth gradients with a little noise, so that run-length and
// LZW coders find some but not endless repetition.
std::uint8_t Sample(std::uint32_t x, std::uint32_t y, std::uint32_t channel) {
    // The products wrap modulo 2^32 and the shift keeps the top three bits, so the noise is 0 to 7
    // and the same on every run. On row 0 of channel 0, x = 1, 2, 3, 4 give 2, 4, 6, 0.
    std::uint32_t noise = (x * 1103515245u + y * 12345u + channel * 2654435761u) >> 29;
    return static_cast<std::uint8_t>((x / 8 + y / 6 + channel * 40 + noise) & 255);
}

// Channel 0 as one byte per pixel, top row first without padding. The GIF and TIFF writers both
// start from it.
Bytes Indices() {
    Bytes v(std::size_t{kWidth} * kHeight);
    for (std::uint32_t y = 0; y < kHeight; ++y) {
        for (std::uint32_t x = 0; x < kWidth; ++x) {
            v[std::size_t{y} * kWidth + x] = Sample(x, y, 0);
        }
    }
    return v;
}

Bytes Bmp24() {
    // BMP rows are padded to a multiple of 4 bytes. At 2000 pixels this is 6000, already a
    // multiple, so no padding follows; a width of 1999 would need 5997 + 3.
    const std::uint32_t rowBytes = (kWidth * 3 + 3) / 4 * 4;
    Bytes b{'B', 'M'};
    // Pixels start at 54, after the 14-byte file header and the 40-byte info header that follows
    // it. The positive height means rows are stored bottom up, so the row for y = 0 is the lowest
    // of the picture.
    U32(b, 54 + rowBytes * kHeight), U32(b, 0), U32(b, 54);
    U32(b, 40), U32(b, kWidth), U32(b, kHeight), U16(b, 1), U16(b, 24), U32(b, 0);
    U32(b, rowBytes * kHeight), U32(b, 0), U32(b, 0), U32(b, 0), U32(b, 0);
    for (std::uint32_t y = 0; y < kHeight; ++y) {
        for (std::uint32_t x = 0; x < kWidth; ++x) {
            // Pixels are stored blue, green, red, hence channel 2 first.
            U8(b, Sample(x, y, 2)), U8(b, Sample(x, y, 1)), U8(b, Sample(x, y, 0));
        }
        b.resize(b.size() + rowBytes - kWidth * 3, 0);
    }
    return b;
}

Bytes Tga24() {
    // Type 2 is uncompressed true colour. These 12 bytes and the 6 after them make the 18-byte
    // header; rows then follow with no padding.
    Bytes b{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    U16(b, kWidth), U16(b, kHeight), U8(b, 24), U8(b, 0);
    for (std::uint32_t y = 0; y < kHeight; ++y) {
        for (std::uint32_t x = 0; x < kWidth; ++x) {
            U8(b, Sample(x, y, 2)), U8(b, Sample(x, y, 1)), U8(b, Sample(x, y, 0));
        }
    }
    return b;
}

// Packs one plane of one row. A byte with its top two bits set is a count in its low six bits, so
// a run ends at 63: seventy 7s become FF 07 C7 07. The run also stops at n, so none crosses into
// the next plane or row.
void PcxRun(Bytes& b, const std::uint8_t* line, std::uint32_t n) {
    for (std::uint32_t i = 0; i < n;) {
        std::uint32_t run = 1;
        while (i + run < n && run < 63 && line[i + run] == line[i]) {
            ++run;
        }
        // A single value of 0xC0 or more would be read as a count, so it is written as a run of
        // one: C5 becomes C1 C5.
        if (run > 1 || (line[i] & 0xC0) == 0xC0) {
            U8(b, 0xC0 | run);
        }
        U8(b, line[i]);
        i += run;
    }
}

Bytes Pcx(std::uint32_t planes) {
    Bytes b{0x0A, 5, 1, 8};
    // The corners are inclusive, so the last column and row are written, not the width and height.
    U16(b, 0), U16(b, 0), U16(b, kWidth - 1), U16(b, kHeight - 1), U16(b, 72), U16(b, 72);
    // The plane count belongs at offset 65 and the bytes per line at 66. The second resize fills
    // the header to its fixed 128 bytes, where the packed rows begin.
    b.resize(65, 0);
    U8(b, planes), U16(b, kWidth);
    b.resize(128, 0);
    Bytes line(kWidth);
    for (std::uint32_t y = 0; y < kHeight; ++y) {
        // Each row holds its planes one after another, not interleaved pixels.
        for (std::uint32_t q = 0; q < planes; ++q) {
            for (std::uint32_t x = 0; x < kWidth; ++x) {
                line[x] = Sample(x, y, q);
            }
            PcxRun(b, line.data(), kWidth);
        }
    }
    // An 8-bit picture with one plane takes its palette from the last 769 bytes of the file: the
    // marker 0x0C and 256 triples. It must therefore stay at the very end. i / 3 gives a grey
    // ramp: bytes 15, 16 and 17 are all 5.
    if (planes == 1) {
        U8(b, 0x0C);
        for (int i = 0; i < 768; ++i) {
            U8(b, i / 3);
        }
    }
    return b;
}

// LZW with the usual dictionary of (prefix code, next index) children.
Bytes Gif8() {
    Bytes b{'G', 'I', 'F', '8', '9', 'a'};
    // 0xF7 announces a global colour table of 2^(7 + 1) = 256 entries, which the loop below must
    // supply in full.
    U16(b, kWidth), U16(b, kHeight), U8(b, 0xF7), U8(b, 0), U8(b, 0);
    for (int i = 0; i < 256; ++i) {
        U8(b, i), U8(b, 255 - i), U8(b, i / 2);
    }
    U8(b, 0x2C), U16(b, 0), U16(b, 0), U16(b, kWidth), U16(b, kHeight), U8(b, 0), U8(b, 8);
    const Bytes pixels = Indices();
    // Entry prefix * 256 + k holds the code for that prefix followed by pixel k. Zero can mean
    // "none" because new codes start at 258, after the 256 pixel values, clear (256) and end
    // (257).
    std::vector<std::uint16_t> child(4096 * 256, 0);
    Bytes data;
    std::uint32_t acc = 0;
    int bits = 0, size = 9, next = 258;
    // Codes are packed from the low bit up. At most 7 bits are left over between calls, so with a
    // 12-bit code the accumulator holds no more than 19.
    auto emit = [&](int code) {
        acc |= static_cast<std::uint32_t>(code) << bits;
        bits += size;
        while (bits >= 8) {
            data.push_back(static_cast<std::uint8_t>(acc));
            acc >>= 8;
            bits -= 8;
        }
    };
    emit(256);
    int prefix = pixels[0];
    for (std::size_t i = 1; i < pixels.size(); ++i) {
        int k = pixels[i];
        // A reference, so that the assignment below fills the slot just looked up without a second
        // index.
        std::uint16_t& c = child[static_cast<std::size_t>(prefix) * 256 + k];
        if (c != 0) {
            prefix = c;
            continue;
        }
        emit(prefix);
        if (next < 4096) {
            c = static_cast<std::uint16_t>(next++);
            // The decoder adds each entry one code later than this loop. The width therefore grows
            // once code 512 is assigned (next is 513), when the decoder has just added 511;
            // growing at 512 would put the two out of step.
            if (next > (1 << size) && size < 12) {
                ++size;
            }
        } else {
            // The clear code must go out before size is reset, since the decoder still reads it at
            // 12 bits. The dictionary and counters then return to their starting state.
            emit(256);
            std::fill(child.begin(), child.end(), 0);
            size = 9;
            next = 258;
        }
        prefix = k;
    }
    // The loop emits only on a miss, so the last matched string is still pending here.
    emit(prefix);
    emit(257);
    if (bits > 0) {
        data.push_back(static_cast<std::uint8_t>(acc));
    }
    // The code stream is cut into blocks of at most 255 bytes, each after its length: 600 bytes
    // become 255, 255 and 90. The zero length written after the loop ends the chain.
    for (std::size_t at = 0; at < data.size(); at += 255) {
        std::size_t n = std::min<std::size_t>(255, data.size() - at);
        U8(b, static_cast<unsigned>(n));
        b.insert(b.end(), data.begin() + static_cast<long>(at),
                 data.begin() + static_cast<long>(at + n));
    }
    U8(b, 0), U8(b, 0x3B);
    return b;
}

Bytes PackBits(const std::uint8_t* row, std::uint32_t n) {
    Bytes out;
    for (std::uint32_t i = 0; i < n;) {
        std::uint32_t run = 1;
        while (i + run < n && run < 128 && row[i + run] == row[i]) {
            ++run;
        }
        if (run > 1) {
            // The header is 1 - run as a signed byte: a run of 3 gives 254, or -2. Runs of 2 to
            // 128 give 255 to 129, so 128, which PackBits reserves as a no-op, is not produced.
            U8(out, 257 - run), U8(out, row[i]);
            i += run;
            continue;
        }
        std::uint32_t lit = 1;
        // Literals continue until two equal bytes lie ahead, which are left for the run branch.
        // The row 1 2 3 3 3 gives 1 1 2, then 254 3. The test against n comes first so that the
        // last byte is taken without reading past the row.
        while (i + lit < n && lit < 128 && (i + lit + 1 >= n || row[i + lit] != row[i + lit + 1])) {
            ++lit;
        }
        U8(out, lit - 1);
        out.insert(out.end(), row + i, row + i + lit);
        i += lit;
    }
    return out;
}

// An 8-bit grey TIFF in strips of 16 rows.
Bytes Tif8(bool packBits) {
    const Bytes pixels = Indices();
    // Rounded up: 1500 rows make 94 strips, the last with 12 rows.
    const std::uint32_t rows = 16, strips = (kHeight + rows - 1) / rows;
    Bytes data;
    std::vector<std::uint32_t> offsets, counts;
    for (std::uint32_t s = 0; s < strips; ++s) {
        // Strips follow the 8-byte header directly, so file offsets are positions in data plus 8.
        offsets.push_back(static_cast<std::uint32_t>(8 + data.size()));
        std::uint32_t n = std::min(rows, kHeight - s * rows);
        for (std::uint32_t r = 0; r < n; ++r) {
            const std::uint8_t* row = pixels.data() + std::size_t{s * rows + r} * kWidth;
            if (packBits) {
                // Each row is packed by itself, because TIFF does not let a PackBits run cross a
                // row end.
                Bytes p = PackBits(row, kWidth);
                data.insert(data.end(), p.begin(), p.end());
            } else {
                data.insert(data.end(), row, row + kWidth);
            }
        }
        counts.push_back(static_cast<std::uint32_t>(8 + data.size()) - offsets.back());
    }
    Bytes b{'I', 'I', 42, 0};
    // The layout is header, strips, offset array, count array, directory. Sizes are known by now,
    // so the header can point ahead: uncompressed, the arrays start at 3000008 and 3000384 and the
    // directory at 3000760.
    const std::uint32_t offsetsAt = static_cast<std::uint32_t>(8 + data.size());
    const std::uint32_t countsAt = offsetsAt + 4 * strips;
    const std::uint32_t ifd = countsAt + 4 * strips;
    U32(b, ifd);
    b.insert(b.end(), data.begin(), data.end());
    for (std::uint32_t o : offsets) {
        U32(b, o);
    }
    for (std::uint32_t c : counts) {
        U32(b, c);
    }
    // Type 3 is a 16-bit value held in the first two bytes of the field. Little-endian order puts
    // it there even when all four bytes are written.
    auto entry = [&](unsigned tag, unsigned type, std::uint32_t count, std::uint32_t value) {
        U16(b, tag), U16(b, type), U32(b, count), U32(b, value);
    };
    // This count must match the entry calls below, whose tags must stay in ascending order.
    U16(b, 9);
    entry(256, 3, 1, kWidth);
    entry(257, 3, 1, kHeight);
    entry(258, 3, 1, 8);
    entry(259, 3, 1, packBits ? 32773 : 1);
    entry(262, 3, 1, 1);
    entry(273, 4, strips, offsetsAt);
    entry(277, 3, 1, 1);
    entry(278, 3, 1, rows);
    entry(279, 4, strips, countsAt);
    U32(b, 0);
    return b;
}

template <typename Reader> void Decode(benchmark::State& state, const Bytes& file) {
    std::size_t extra = 0;
    std::size_t picture = 0;
    for (auto _ : state) {
        Reader image;
        img::ResetPeakBytes();
        // Taken after the reader is constructed, so the difference below counts only what the read
        // leaves held.
        const std::size_t before = img::HeldBytes();
        if (image.ReadMemory(file.data(), file.size()) == 0) {
            state.SkipWithError("read failed");
            return;
        }
        picture = img::HeldBytes() - before;
        // Compared while the image is still alive, so the finished picture cancels out; the
        // largest value over the iterations is kept.
        extra = std::max(extra, img::PeakBytes() - img::HeldBytes());
        benchmark::DoNotOptimize(image.Data()->dib);
    }
    // The rate form multiplies by the iterations and divides by the time: 3 megapixels a pass, ten
    // passes in 0.1 s, gives 300.
    state.counters["MP/s"] =
        benchmark::Counter(kWidth * kHeight / 1e6, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["picture_bytes"] = static_cast<double>(picture);
    state.counters["peak_extra_bytes"] = static_cast<double>(extra);
    // Counts encoded bytes, so bytes per second are not comparable between formats of different
    // compression; MP/s is.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}

void BM_Gif8(benchmark::State& state) {
    // Static, so the file is encoded once, outside the timed loop, though the library may call the
    // function several times.
    static const Bytes file = Gif8();
    Decode<GIFImage>(state, file);
}
void BM_Pcx8(benchmark::State& state) {
    static const Bytes file = Pcx(1);
    Decode<PCXImage>(state, file);
}
void BM_Pcx24(benchmark::State& state) {
    static const Bytes file = Pcx(3);
    Decode<PCXImage>(state, file);
}
void BM_Tga24(benchmark::State& state) {
    static const Bytes file = Tga24();
    Decode<TGAImage>(state, file);
}
void BM_Tif8(benchmark::State& state) {
    static const Bytes file = Tif8(false);
    Decode<TIFImage>(state, file);
}
void BM_Tif8PackBits(benchmark::State& state) {
    static const Bytes file = Tif8(true);
    Decode<TIFImage>(state, file);
}
void BM_Bmp24(benchmark::State& state) {
    static const Bytes file = Bmp24();
    Decode<BMPImage>(state, file);
}

// BMP from a file, through the stream reader, against a plain copy of the same bytes: the
// reader should run at about the speed of the copy.
void BM_Bmp24File(benchmark::State& state) {
    static const Bytes file = Bmp24();
    const std::string path = "/tmp/pebble_image_bench.bmp";
    // The temporary stream is destroyed at the end of this statement, so the file is flushed and
    // closed before the first read.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
    for (auto _ : state) {
        BMPImage image;
        if (image.Read(path) == 0) {
            state.SkipWithError("read failed");
            return;
        }
        benchmark::DoNotOptimize(image.Data()->dib);
    }
    state.counters["MP/s"] =
        benchmark::Counter(kWidth * kHeight / 1e6, benchmark::Counter::kIsIterationInvariantRate);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
    std::remove(path.c_str());
}

// The baseline for BM_Bmp24File. A new buffer is made on each pass, so its allocation is in the
// time as well as the copy.
void BM_MemoryCopy(benchmark::State& state) {
    static const Bytes file = Bmp24();
    for (auto _ : state) {
        img::Buffer copy = img::Buffer::Zeroed(file.size());
        std::memcpy(copy.data(), file.data(), file.size());
        benchmark::DoNotOptimize(copy.data());
    }
    state.counters["MP/s"] =
        benchmark::Counter(kWidth * kHeight / 1e6, benchmark::Counter::kIsIterationInvariantRate);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}

} // namespace

BENCHMARK(BM_Gif8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pcx8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pcx24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tga24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tif8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tif8PackBits)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bmp24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bmp24File)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryCopy)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
