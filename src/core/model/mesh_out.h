#pragma once
// The block that mesh files are put into before they go out: text with numbers through
// to_chars, little-endian binary words, and long runs of items put by a crew's threads.

#include "core/model/mesh_array.h"
#include "core/model/mesh_crew.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

// Bytes gathered in a block and written out whenever it fills (or, without a file, kept in
// a block that grows): text, with numbers put straight into the block through to_chars
// (floats as the shortest text that reads back as the same float, whatever the locale),
// and little-endian binary words.
class MeshOut {
public:
    // Without a file (nullptr), the bytes stay in the block, which grows.
    explicit MeshOut(std::FILE* out) : out(out) { Reserve(kBlock + kSlack); }
    MeshOut(const MeshOut&) = delete;
    MeshOut& operator=(const MeshOut&) = delete;
    MeshOut& operator<<(const char* s) { return Append(s, std::strlen(s)); }
    MeshOut& operator<<(const std::string& s) { return Append(s.data(), s.size()); }
    MeshOut& operator<<(char c) {
        *at++ = c;
        return Spill();
    }
    MeshOut& operator<<(float value) { return Put(value); }
    MeshOut& operator<<(std::size_t value) { return Put(value); }
    MeshOut& operator<<(std::uint32_t value) { return Put(value); }
    // "%.9g" of the value, as printf writes it.
    MeshOut& General9(float value) {
        const auto [end, error] = std::to_chars(at, at + kSlack, static_cast<double>(value),
                                                std::chars_format::general, 9);
        good = good && error == std::errc();
        at = error == std::errc() ? end : at;
        return Spill();
    }
    // Binary words, each item's at most kSlack bytes; Spill() after each item.
    void U8(unsigned value) { *at++ = static_cast<char>(value); }
    void U32(std::uint32_t value) {
        at[0] = static_cast<char>(value);
        at[1] = static_cast<char>(value >> 8);
        at[2] = static_cast<char>(value >> 16);
        at[3] = static_cast<char>(value >> 24);
        at += 4;
    }
    void F32(float value) {
        std::uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        U32(bits);
    }
    MeshOut& Spill() {
        if (at >= limit) {
            Overflow();
        }
        return *this;
    }
    // Without a file: what has been put so far.
    std::string_view Bytes() const { return {block.data(), Used()}; }
    // Without a file: room for size bytes in all, made at once rather than by growing.
    void Expect(std::size_t size) {
        if (out == nullptr && block.size() < size + kSlack) {
            Reserve(size + kSlack);
        }
    }
    bool Flush() {
        if (out != nullptr) {
            const auto count = Used();
            good = good && std::fwrite(block.data(), 1, count, out) == count;
            at = block.data();
        }
        return good;
    }
    // Items 0 to count - 1 as put(n, out) puts them. A long run is put by crew's threads, a
    // chunk each into a block of its own, and the blocks go out in order while the threads
    // put the next round, so the bytes are the same whatever the number of threads.
    template <typename Put>
    // itemBytes is what an item mostly takes: a chunk's block is made that large at once.
    void Items(std::size_t count, std::size_t chunk, std::size_t itemBytes, MeshCrew& crew,
               const Put& put) {
        const std::size_t chunks = MeshCrew::Chunks(count, chunk);
        if (crew.Threads() == 1 || chunks < 2) {
            for (std::size_t n = 0; n < count; ++n) {
                put(n, *this);
            }
            return;
        }
        const auto round = static_cast<std::size_t>(crew.Threads());
        while (pool.size() < 2 * round) {
            pool.push_back(std::unique_ptr<MeshOut>(new MeshOut(Pooled{})));
        }
        const auto putRound = [&](std::size_t r) {
            crew.Start(std::min(round, chunks - r * round), [&, r](std::size_t j) {
                MeshOut& into = *pool[(r % 2) * round + j];
                into.Begin(chunk * itemBytes);
                const std::size_t first = (r * round + j) * chunk;
                const std::size_t last = std::min(count, first + chunk);
                for (std::size_t n = first; n < last; ++n) {
                    put(n, into);
                }
            });
        };
        const std::size_t rounds = MeshCrew::Chunks(chunks, round);
        putRound(0);
        crew.Wait();
        for (std::size_t r = 0; r < rounds; ++r) {
            if (r + 1 < rounds) {
                putRound(r + 1);
            }
            for (std::size_t j = 0; j < std::min(round, chunks - r * round); ++j) {
                const MeshOut& done = *pool[(r % 2) * round + j];
                good = good && done.good;
                Append(done.block.data(), done.Used());
            }
            if (r + 1 < rounds) {
                crew.Wait();
            }
        }
    }

private:
    static constexpr std::size_t kBlock = std::size_t{1} << 18;
    static constexpr std::size_t kSlack = 64; // room for any one number, character or item
    std::size_t Used() const { return static_cast<std::size_t>(at - block.data()); }
    // A block without a file, emptied for a chunk: its memory is first touched here, on the
    // thread that fills it.
    void Begin(std::size_t expected) {
        at = block.data();
        if (block.size() < std::max(expected, kBlock) + kSlack) {
            Reserve(std::max(expected, kBlock) + kSlack);
        }
        good = true;
    }
    struct Pooled {};
    // A block of Items' pool: its memory is touched first by the thread that fills it.
    explicit MeshOut(Pooled) : out(nullptr) {}
    void Reserve(std::size_t size) {
        const std::size_t used = block.empty() ? 0 : Used();
        block.resize(size);
        at = block.data() + used;
        limit = block.data() + block.size() - kSlack;
    }
    template <typename T> MeshOut& Put(T value) {
        const auto [end, error] = std::to_chars(at, at + kSlack, value);
        good = good && error == std::errc();
        at = error == std::errc() ? end : at;
        return Spill();
    }
    MeshOut& Append(const char* s, std::size_t count) {
        if (count <= kSlack) {
            std::memcpy(at, s, count);
            at += count;
            return Spill();
        }
        Flush();
        if (out != nullptr) {
            good = good && std::fwrite(s, 1, count, out) == count;
        } else {
            Room(count);
            std::memcpy(at, s, count);
            at += count;
        }
        return *this;
    }
    // The block is full: out it goes, or without a file it grows.
    void Overflow() {
        if (out != nullptr) {
            Flush();
        } else {
            Room(kBlock);
        }
    }
    // Without a file: room for count more bytes and the slack.
    void Room(std::size_t count) {
        if (block.size() - Used() < count + kSlack) {
            Reserve(std::max(2 * block.size(), Used() + count + kSlack));
        }
    }
    std::FILE* out;
    MeshArray<char> block;
    char* at = nullptr;
    char* limit = nullptr; // past it, the block spills
    bool good = true;
    std::vector<std::unique_ptr<MeshOut>> pool; // the blocks of Items' chunks, kept for the next
};
