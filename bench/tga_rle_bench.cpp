// Targa run-length decoding against Pillow's, side by side: this program writes a 2000 x
// 1500 24-bit run-length Targa file (a photograph-like picture: gradients with a little
// noise, flat bands) and times our reader on it, from memory and from the file;
// bench/tga_rle_pillow.py times Pillow's decode of the same file.
//
//   build/release/tga_rle_bench --benchmark_filter=File
//   /usr/bin/python3 bench/tga_rle_pillow.py /tmp/pebble_tga_rle_bench.tga

#include "core/image/tga_image.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr std::uint32_t kWidth = 2000;
constexpr std::uint32_t kHeight = 1500;

std::string FilePath() {
    const char* path = std::getenv("PEBBLE_TGA_BENCH_FILE");
    return path != nullptr ? path : "/tmp/pebble_tga_rle_bench.tga";
}

// Gradients with noise in the upper half, flat bands below: both packet kinds in plenty.
void Pixel(std::uint32_t x, std::uint32_t y, std::uint8_t* bgr) {
    if (y < kHeight / 2) {
        const std::uint32_t noise = (x * 1103515245u + y * 12345u) >> 30;
        bgr[0] = static_cast<std::uint8_t>((x / 8 + y / 6 + noise) & 255);
        bgr[1] = static_cast<std::uint8_t>((x / 5 + 40) & 255);
        bgr[2] = static_cast<std::uint8_t>((y / 3 + 80) & 255);
    } else {
        bgr[0] = static_cast<std::uint8_t>(x / 100 * 12);
        bgr[1] = static_cast<std::uint8_t>(y / 50 * 8);
        bgr[2] = 128;
    }
}

// Run-length packets as Targa writers make them: repeats of 2 or more, raw packets of up
// to 128 otherwise, never across a row end.
Bytes RleFile() {
    Bytes b{0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    b.push_back(kWidth & 255), b.push_back(kWidth >> 8);
    b.push_back(kHeight & 255), b.push_back(kHeight >> 8);
    b.push_back(24), b.push_back(0x20);
    std::vector<std::uint8_t> row(kWidth * 3);
    for (std::uint32_t y = 0; y < kHeight; ++y) {
        for (std::uint32_t x = 0; x < kWidth; ++x) {
            Pixel(x, y, &row[3 * x]);
        }
        auto same = [&row](std::uint32_t a, std::uint32_t c) {
            return row[3 * a] == row[3 * c] && row[3 * a + 1] == row[3 * c + 1] &&
                   row[3 * a + 2] == row[3 * c + 2];
        };
        std::uint32_t x = 0;
        while (x < kWidth) {
            std::uint32_t run = 1;
            while (x + run < kWidth && run < 128 && same(x, x + run)) {
                ++run;
            }
            if (run >= 2) {
                b.push_back(static_cast<std::uint8_t>(0x80 | (run - 1)));
                b.insert(b.end(), &row[3 * x], &row[3 * x] + 3);
                x += run;
                continue;
            }
            std::uint32_t raw = 1;
            while (x + raw < kWidth && raw < 128 &&
                   !(x + raw + 1 < kWidth && same(x + raw, x + raw + 1))) {
                ++raw;
            }
            b.push_back(static_cast<std::uint8_t>(raw - 1));
            b.insert(b.end(), &row[3 * x], &row[3 * (x + raw)]);
            x += raw;
        }
    }
    return b;
}

const Bytes& File() {
    static const Bytes file = [] {
        Bytes bytes = RleFile();
        std::ofstream(FilePath(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return bytes;
    }();
    return file;
}

void Report(benchmark::State& state) {
    state.counters["MP/s"] =
        benchmark::Counter(kWidth * kHeight / 1e6, benchmark::Counter::kIsIterationInvariantRate);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * File().size()));
}

void BM_TgaRleMemory(benchmark::State& state) {
    const Bytes& file = File();
    for (auto _ : state) {
        TGAImage image;
        if (image.ReadMemory(file.data(), file.size()) == 0) {
            state.SkipWithError("read failed");
            return;
        }
        benchmark::DoNotOptimize(image.Data()->dib);
    }
    Report(state);
}

void BM_TgaRleFile(benchmark::State& state) {
    File();
    const std::string path = FilePath();
    for (auto _ : state) {
        TGAImage image;
        if (image.Read(path) == 0) {
            state.SkipWithError("read failed");
            return;
        }
        benchmark::DoNotOptimize(image.Data()->dib);
    }
    Report(state);
}

} // namespace

BENCHMARK(BM_TgaRleMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TgaRleFile)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
