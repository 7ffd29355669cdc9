// TIFF decoding against Pillow's, side by side: this program writes two 4000 x 3000 24-bit
// RGB TIFF files, uncompressed and PackBits (a photograph-like picture: gradients with a
// little noise, flat bands; strips of 16 rows, each row packed apart as writers do), and
// times our reader on them from the file; bench/tga_rle_pillow.py times Pillow's decode of
// the same files.
//
//   build/release/tif_bench
//   /usr/bin/python3 bench/tga_rle_pillow.py /tmp/pebble_tif_bench_stored.tif
//   /usr/bin/python3 bench/tga_rle_pillow.py /tmp/pebble_tif_bench_packbits.tif

#include "core/image/tif_image.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr std::uint32_t kWidth = 4000;
constexpr std::uint32_t kHeight = 3000;
constexpr std::uint32_t kRowsPerStrip = 16;

std::string FilePath(bool packBits) {
    return packBits ? "/tmp/pebble_tif_bench_packbits.tif" : "/tmp/pebble_tif_bench_stored.tif";
}

// Gradients with noise in the upper half, flat grey bands below: both PackBits kinds in
// plenty.
void Pixel(std::uint32_t x, std::uint32_t y, std::uint8_t* rgb) {
    if (y < kHeight / 2) {
        const std::uint32_t noise = (x * 1103515245u + y * 12345u) >> 30;
        rgb[0] = static_cast<std::uint8_t>((y / 3 + 80) & 255);
        rgb[1] = static_cast<std::uint8_t>((x / 5 + 40) & 255);
        rgb[2] = static_cast<std::uint8_t>((x / 8 + y / 6 + noise) & 255);
    } else {
        // Grey, so that the bytes of neighbouring pixels repeat.
        rgb[0] = rgb[1] = rgb[2] = static_cast<std::uint8_t>(x / 100 * 12 + y / 50 * 8);
    }
}

// PackBits of one row: repeats of three bytes or more, literals of up to 128 otherwise.
void PackRow(const std::uint8_t* row, std::size_t size, Bytes& out) {
    std::size_t i = 0;
    while (i < size) {
        std::size_t run = 1;
        while (i + run < size && run < 128 && row[i + run] == row[i]) {
            ++run;
        }
        if (run >= 3) {
            out.push_back(static_cast<std::uint8_t>(257 - run));
            out.push_back(row[i]);
            i += run;
            continue;
        }
        std::size_t literal = 1;
        while (i + literal < size && literal < 128 &&
               !(i + literal + 2 < size && row[i + literal] == row[i + literal + 1] &&
                 row[i + literal] == row[i + literal + 2])) {
            ++literal;
        }
        out.push_back(static_cast<std::uint8_t>(literal - 1));
        out.insert(out.end(), row + i, row + i + literal);
        i += literal;
    }
}

void Put16(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
    Put16(b, at, v & 0xFFFF);
    Put16(b, at + 2, v >> 16);
}

// Little-endian: header, pixel data strip by strip, then the tables and the directory.
Bytes TifFile(bool packBits) {
    Bytes b(8, 0);
    b[0] = b[1] = 'I';
    Put16(b, 2, 42);
    const std::uint32_t strips = (kHeight + kRowsPerStrip - 1) / kRowsPerStrip;
    std::vector<std::uint32_t> offsets, counts;
    std::vector<std::uint8_t> row(kWidth * 3);
    for (std::uint32_t s = 0; s < strips; ++s) {
        offsets.push_back(static_cast<std::uint32_t>(b.size()));
        for (std::uint32_t y = s * kRowsPerStrip; y < std::min(kHeight, (s + 1) * kRowsPerStrip);
             ++y) {
            for (std::uint32_t x = 0; x < kWidth; ++x) {
                Pixel(x, y, &row[3 * x]);
            }
            if (packBits) {
                PackRow(row.data(), row.size(), b);
            } else {
                b.insert(b.end(), row.begin(), row.end());
            }
        }
        counts.push_back(static_cast<std::uint32_t>(b.size()) - offsets.back());
    }
    auto table = [&](const std::vector<std::uint32_t>& values) {
        const auto at = static_cast<std::uint32_t>(b.size());
        b.resize(b.size() + 4 * values.size());
        for (std::size_t i = 0; i < values.size(); ++i) {
            Put32(b, at + 4 * i, values[i]);
        }
        return at;
    };
    const std::uint32_t offsetTable = table(offsets), countTable = table(counts);
    const auto bits = static_cast<std::uint32_t>(b.size());
    b.resize(b.size() + 6);
    for (int i = 0; i < 3; ++i) {
        Put16(b, bits + 2 * i, 8);
    }
    struct Entry {
        std::uint16_t tag, type;
        std::uint32_t count, value;
    };
    const Entry entries[] = {{256, 3, 1, kWidth},
                             {257, 3, 1, kHeight},
                             {258, 3, 3, bits},
                             {259, 3, 1, packBits ? 32773u : 1u},
                             {262, 3, 1, 2},
                             {273, 4, strips, offsetTable},
                             {277, 3, 1, 3},
                             {278, 3, 1, kRowsPerStrip},
                             {279, 4, strips, countTable},
                             {284, 3, 1, 1}};
    const auto directory = static_cast<std::uint32_t>(b.size());
    Put32(b, 4, directory);
    const std::size_t count = sizeof entries / sizeof entries[0];
    b.resize(b.size() + 2 + 12 * count + 4);
    Put16(b, directory, count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = directory + 2 + 12 * i;
        Put16(b, at, entries[i].tag);
        Put16(b, at + 2, entries[i].type);
        Put32(b, at + 4, entries[i].count);
        Put32(b, at + 8, entries[i].value);
    }
    return b;
}

void WriteOnce(bool packBits) {
    static bool written[2] = {};
    if (!written[packBits]) {
        const Bytes bytes = TifFile(packBits);
        std::ofstream(FilePath(packBits), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        written[packBits] = true;
    }
}

// range(0): 1 PackBits, 0 uncompressed.
void BM_TifRgbFile(benchmark::State& state) {
    const bool packBits = state.range(0) != 0;
    WriteOnce(packBits);
    const std::string path = FilePath(packBits);
    for (auto _ : state) {
        TIFImage image;
        if (image.Read(path) == 0) {
            state.SkipWithError("read failed");
            return;
        }
        benchmark::DoNotOptimize(image.Data()->dib);
    }
    state.counters["MP/s"] =
        benchmark::Counter(kWidth * kHeight / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

BENCHMARK(BM_TifRgbFile)->Arg(0)->Arg(1)->ArgName("packbits")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
