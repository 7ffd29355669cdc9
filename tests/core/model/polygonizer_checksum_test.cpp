// Fingerprints of whole tessellations: the triangle count, the field evaluations and a hash
// of every byte of every triangle, in order. The values of the literal run were taken from
// the polygonizer before its speed work (scalar evaluations, one edge at a time), so any
// change to the storage or the order of the evaluations that alters a single bit of the
// output, or the number of evaluations the algorithm makes, fails here.
//
// A mended run walks on every core and gives its triangles in an order of its own: its
// triangles, sorted, must be bit for bit those of the walk cube by cube (the sorted hashes
// were taken from it), and the new order and evaluations are pinned as well.

#include "core/model/blob.h"
#include "core/model/fast_object_set.h"
#include "core/model/polygonizer_threads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

std::uint64_t HashTriangles(const FastObjectSet& set) {
    std::uint64_t h = 14695981039346656037ull; // FNV-1a, 64 bits
    for (int n = 0; n < set.Count(); ++n) {
        unsigned char bytes[sizeof(LTriangle)];
        std::memcpy(bytes, &set.At(n), sizeof bytes);
        for (unsigned char b : bytes) {
            h = (h ^ b) * 1099511628211ull;
        }
    }
    return h;
}

std::uint64_t HashSortedTriangles(const FastObjectSet& set) {
    using Bytes = std::array<unsigned char, sizeof(LTriangle)>;
    std::vector<Bytes> all(static_cast<std::size_t>(set.Count()));
    for (int n = 0; n < set.Count(); ++n) {
        std::memcpy(all[static_cast<std::size_t>(n)].data(), &set.At(n), sizeof(LTriangle));
    }
    std::sort(all.begin(), all.end());
    std::uint64_t h = 14695981039346656037ull;
    for (const Bytes& bytes : all) {
        for (unsigned char b : bytes) {
            h = (h ^ b) * 1099511628211ull;
        }
    }
    return h;
}

// The ring of twelve fields of the polygonizer benchmark.
std::unique_ptr<LBlob> TwelveFields(float cell) {
    auto blob = std::make_unique<LBlob>(6.0f);
    for (int n = 0; n < 12; ++n) {
        const float a = static_cast<float>(n) * 0.5235988f;
        blob->AddField(0.8f * std::cos(a), 0.8f * std::sin(a), 0.3f * std::sin(2.0f * a),
                       1.0f + 0.02f * static_cast<float>(n % 3), 1.0f, n % 4 == 0 ? 0.6f : 1.0f,
                       1.0f);
    }
    blob->SetParameters(0, cell, 60, 0, 0, 0);
    blob->start[0] = 1.2f;
    return blob;
}

std::unique_ptr<LBlob> Default(float cell, int decompose, bool literal) {
    auto blob = MakeDefaultBlob();
    blob->SetParameters(decompose, cell, 30, 0, 0, 0);
    blob->literal = literal;
    return blob;
}

// A negative field carves a dent, and two far fields make two parts.
std::unique_ptr<LBlob> DentedPair(float cell, int decompose) {
    auto blob = std::make_unique<LBlob>(4.0f);
    blob->AddField(0, 0, 0, 1.5f, 1, 0.7f, 1.3f);
    blob->AddField(-0.45f, 0.1f, 0.2f, -0.5f, 1.5f, 1.5f, 1.5f);
    blob->AddField(-3.0f, 0.5f, -1.0f, 2.0f, 1, 1, 1);
    blob->SetParameters(decompose, cell, 20, 0.3f, 0, 0);
    return blob;
}

struct Case {
    const char* name;
    std::function<std::unique_ptr<LBlob>()> make;
    long long triangles;
    long long evaluations;
    std::uint64_t hash;       // in order
    std::uint64_t sortedHash; // of a mended run: the triangles of the walk cube by cube
};

TEST(PolygonizerChecksum, EveryTriangleStaysBitForBit) {
    const Case cases[] = {
        {"twelve fields 0.2", [] { return TwelveFields(0.2f); }, 2520, 23637, 0xbb3b80eb328fa654ull,
         0xecdf7e6b86ba433cull},
        {"twelve fields 0.1", [] { return TwelveFields(0.1f); }, 10192, 87377,
         0xc26da452da2edea0ull, 0x5ae00b3e6dc9f5ccull},
        {"twelve fields 0.05", [] { return TwelveFields(0.05f); }, 40720, 337221,
         0x2a9afbc5b1876ae1ull, 0x9f8803988e395e85ull},
        {"twelve fields 0.025", [] { return TwelveFields(0.025f); }, 162768, 1331601,
         0x7da0d1b28a138b36ull, 0x2d4e482dc0597766ull},
        {"twelve fields 0.0125", [] { return TwelveFields(0.0125f); }, 651008, 5302227,
         0xb85cdd4d75209edfull, 0xa2eb8fd9cab07413ull},
        {"default cube table 0.37", [] { return Default(0.37f, 0, false); }, 524, 6724,
         0xc38e31591719eeaaull, 0x77c321a10b489962ull},
        {"default tetrahedra 0.37", [] { return Default(0.37f, 1, false); }, 1544, 13864,
         0x193db9a82bf0b541ull, 0xb5bbad9f5696a2a5ull},
        {"default cube table 0.05", [] { return Default(0.05f, 0, false); }, 29180, 243381,
         0xd85a2609a871afc5ull, 0x1ba05da671af0535ull},
        {"default tetrahedra 0.05", [] { return Default(0.05f, 1, false); }, 86208, 642577,
         0xdcf2f7ba3dd1c7acull, 0xa92c7d6b932f0824ull},
        {"default literal 0.05", [] { return Default(0.05f, 0, true); }, 12808, 111198,
         0x0065dd9148d426dbull, 0},
        {"default literal tetrahedra 0.1", [] { return Default(0.1f, 1, true); }, 21512, 162706,
         0x0f9a8965d559c4cbull, 0},
        {"dented pair 0.04", [] { return DentedPair(0.04f, 0); }, 7980, 67137,
         0x9a61a4cc5490f711ull, 0xe460b933f0be8f0dull},
        {"dented pair tetrahedra 0.06", [] { return DentedPair(0.06f, 1); }, 10864, 81137,
         0xfd7afe9ae90b5620ull, 0x3d0f7666386289d4ull},
    };
    // On one thread and on several: a mended run shares its bricks out among threads.
    for (const int threads : {1, 2, 3, 8}) {
        SetPolygonizerThreads(threads);
        for (const Case& c : cases) {
            auto blob = c.make();
            blob->Tessellate();
            const long long triangles = blob->triangles->Count();
            const long long evaluations = LastPolygonizeReport().fieldEvaluations;
            const std::uint64_t hash = HashTriangles(*blob->triangles);
            EXPECT_EQ(triangles, c.triangles) << c.name << " on " << threads;
            EXPECT_EQ(evaluations, c.evaluations) << c.name << " on " << threads;
            EXPECT_EQ(hash, c.hash) << c.name << " on " << threads;
            if (c.sortedHash != 0) {
                EXPECT_EQ(HashSortedTriangles(*blob->triangles), c.sortedHash)
                    << c.name << " on " << threads;
            }
        }
    }
    SetPolygonizerThreads(0);
}

} // namespace
