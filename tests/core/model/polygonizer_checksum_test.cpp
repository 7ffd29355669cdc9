// Fingerprints of whole tessellations: the triangle count, the field evaluations and a hash
// of every byte of every triangle, in order. The values were taken from the polygonizer
// before its speed work (scalar evaluations, one edge at a time), so any change to the
// storage or the order of the evaluations that alters a single bit of the output, or the
// number of evaluations the algorithm makes, fails here.

#include "core/model/blob.h"
#include "core/model/fast_object_set.h"
#include "core/model/polygonizer_threads.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>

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
    std::uint64_t hash;
};

TEST(PolygonizerChecksum, EveryTriangleStaysBitForBit) {
    const Case cases[] = {
        {"twelve fields 0.2", [] { return TwelveFields(0.2f); }, 2520, 23313,
         0x3996eac1369a71e4ull},
        {"twelve fields 0.1", [] { return TwelveFields(0.1f); }, 10192, 86112,
         0x647906a37436c7d4ull},
        {"twelve fields 0.05", [] { return TwelveFields(0.05f); }, 40720, 331954,
         0xa1b951bc568d96adull},
        {"twelve fields 0.025", [] { return TwelveFields(0.025f); }, 162768, 1310238,
         0xf6f07d6117236e9eull},
        {"twelve fields 0.0125", [] { return TwelveFields(0.0125f); }, 651008, 5218217,
         0x9c26a6bfd2314a53ull},
        {"default cube table 0.37", [] { return Default(0.37f, 0, false); }, 524, 6583,
         0xa1224437ee8e29eeull},
        {"default tetrahedra 0.37", [] { return Default(0.37f, 1, false); }, 1544, 13723,
         0x10461b9c689a0211ull},
        {"default cube table 0.05", [] { return Default(0.05f, 0, false); }, 29180, 239760,
         0x703e60179ee4b1e5ull},
        {"default tetrahedra 0.05", [] { return Default(0.05f, 1, false); }, 86208, 638956,
         0x90549365bde90008ull},
        {"default literal 0.05", [] { return Default(0.05f, 0, true); }, 12808, 111198,
         0x0065dd9148d426dbull},
        {"default literal tetrahedra 0.1", [] { return Default(0.1f, 1, true); }, 21512, 162706,
         0x0f9a8965d559c4cbull},
        {"dented pair 0.04", [] { return DentedPair(0.04f, 0); }, 7980, 65991,
         0xe7f0833347fb43adull},
        {"dented pair tetrahedra 0.06", [] { return DentedPair(0.06f, 1); }, 10864, 80695,
         0x536e6d98ec34a6dcull},
    };
    // On one thread and on several: a mended run shares its vertices out among threads.
    for (const int threads : {1, 3}) {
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
        }
    }
    SetPolygonizerThreads(0);
}

} // namespace
