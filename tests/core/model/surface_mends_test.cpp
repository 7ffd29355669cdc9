// The mends that make a tessellation give the whole surface: a lattice that covers it, a
// start found from the fields when the start point misses, every separate part, and a
// budget in place of a runaway. Where the walk as written already gives a whole surface,
// the triangles must stay exactly those of the literal run.

#include "core/model/blob.h"
#include "core/model/mesh_closure.h"
#include "core/model/message_hook.h"
#include "core/model/model_file.h"
#include "core/model/object_list.h"
#include "mesh_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

MeshClosure Closure(const FastObjectSet& set) {
    return CheckClosure(set.Count() > 0 ? &set.At(0) : nullptr,
                        static_cast<std::size_t>(set.Count()));
}

struct Messages {
    std::vector<std::pair<std::string, std::string>> seen;
    Messages() {
        SetModelMessageHook([this](const ModelMessage& message) {
            seen.emplace_back(message.Text(), message.caption);
        });
    }
    ~Messages() { SetModelMessageHook(nullptr); }
};

// Whether the first count triangles of a are, bit for bit, those of b, in any order: the
// mended run gives its triangles in an order of its own.
bool SameTriangles(const FastObjectSet& a, const FastObjectSet& b, int count) {
    if (a.Count() < count || b.Count() < count) {
        return false;
    }
    using Bytes = std::array<unsigned char, sizeof(LTriangle)>;
    auto sorted = [count](const FastObjectSet& set) {
        std::vector<Bytes> all(static_cast<std::size_t>(count));
        for (int n = 0; n < count; ++n) {
            std::memcpy(all[static_cast<std::size_t>(n)].data(), &set.At(n), sizeof(LTriangle));
        }
        std::sort(all.begin(), all.end());
        return all;
    };
    return sorted(a) == sorted(b);
}

std::unique_ptr<LBlob> TwelveFieldBlob(float cell, int bounds) {
    auto blob = std::make_unique<LBlob>(6.0f);
    for (int n = 0; n < 12; ++n) {
        const float a = static_cast<float>(n) * 0.5235988f;
        blob->AddField(0.8f * std::cos(a), 0.8f * std::sin(a), 0.3f * std::sin(2.0f * a),
                       1.0f + 0.02f * static_cast<float>(n % 3), 1.0f, n % 4 == 0 ? 0.6f : 1.0f,
                       1.0f);
    }
    blob->SetParameters(0, cell, bounds, 0, 0, 0);
    return blob;
}

// The Volume Options dialog sets bounds 30 and start (0, 0, 0) with the detail typed.
TEST(SurfaceMends, DefaultBlobIsClosedAtEveryDetailOfTheVolumeDialog) {
    for (float detail : {0.06f, 0.05f, 0.02f}) {
        for (int decompose : {0, 1}) {
            LObjectList list;
            list.Add(MakeDefaultBlob());
            list.SetVolumeParameters(decompose, detail, 30, 0, 0, 0);
            list.RetessellateAll();
            const FastObjectSet& set = *list.At(0)->triangles;
            const MeshClosure closure = Closure(set);
            EXPECT_TRUE(closure.Closed()) << detail << " decompose " << decompose << ": "
                                          << closure.openEdges << " open edges";
            EXPECT_GT(set.Count(), 1000) << detail;
        }
    }
}

// The literal run cuts the surface open at bound 30 for these details; the mended run must
// grow the bound, and its bound must never be smaller than the one asked for.
TEST(SurfaceMends, LatticeBoundGrowsToCoverTheSurfaceAndNeverShrinks) {
    auto literal = MakeDefaultBlob();
    literal->SetParameters(0, 0.05f, 30, 0, 0, 0);
    literal->literal = true;
    literal->Tessellate();
    EXPECT_FALSE(Closure(*literal->triangles).Closed());
    EXPECT_EQ(LastPolygonizeReport().bounds, 30);

    auto mended = MakeDefaultBlob();
    mended->SetParameters(0, 0.05f, 30, 0, 0, 0);
    mended->Tessellate();
    EXPECT_GT(LastPolygonizeReport().bounds, 30);

    auto wide = MakeDefaultBlob();
    wide->SetParameters(0, 0.37f, 500, 0, 0, 0);
    wide->Tessellate();
    EXPECT_EQ(LastPolygonizeReport().bounds, 500);

    // Kept as given when the caller asks for it (pebble-tool's --bounds).
    auto fixed = MakeDefaultBlob();
    fixed->SetParameters(0, 0.05f, 30, 0, 0, 0);
    fixed->growBounds = false;
    fixed->Tessellate();
    EXPECT_EQ(LastPolygonizeReport().bounds, 30);
    EXPECT_FALSE(Closure(*fixed->triangles).Closed());
}

// Models whose literal run already gives the whole surface keep every triangle.
TEST(SurfaceMends, WholeSurfacesKeepTheLiteralTriangles) {
    struct Case {
        const char* name;
        std::unique_ptr<LBlob> (*make)();
    };
    const Case cases[] = {
        {"default blob", [] { return MakeDefaultBlob(); }},
        {"default blob, tetrahedra",
         [] {
             auto b = MakeDefaultBlob();
             b->decompose = 1;
             return b;
         }},
        {"default blob at 0.1, bound 60",
         [] {
             auto b = MakeDefaultBlob();
             b->SetParameters(0, 0.1f, 60, 0, 0, 0);
             return b;
         }},
        {"twelve fields at 0.1", [] { return TwelveFieldBlob(0.1f, 60); }},
    };
    for (const Case& c : cases) {
        auto literal = c.make();
        literal->literal = true;
        literal->Tessellate();
        ASSERT_TRUE(Closure(*literal->triangles).Closed()) << c.name;
        auto mended = c.make();
        mended->Tessellate();
        EXPECT_EQ(mended->triangles->Count(), literal->triangles->Count()) << c.name;
        EXPECT_TRUE(
            SameTriangles(*mended->triangles, *literal->triangles, literal->triangles->Count()))
            << c.name;
    }
}

// Field-space centres far from the start point: the random search from (0, 0, 0) cannot
// reach them at a fine cell, so the start is found from the fields' centres.
TEST(SurfaceMends, BlobsFarFromTheOriginAppearAtFineDetail) {
    LObjectList list;
    LBlob* east = static_cast<LBlob*>(list.Add(std::make_unique<LBlob>(6.0f)));
    east->AddField(-5.0f, 0.0f, 0.0f, 1.0f, 1, 1, 1); // field-space centre (5, 0, 0)
    LBlob* low = static_cast<LBlob*>(list.Add(std::make_unique<LBlob>(6.0f)));
    low->AddField(0.0f, 4.0f, -3.0f, 1.0f, 1, 1, 1); // centre (0, -4, 3), model (0, -4, -3)
    list.SetVolumeParameters(0, 0.02f, 30, 0, 0, 0);
    for (LBlob* blob : {east, low}) {
        auto literal = std::make_unique<LBlob>(6.0f);
        literal->AddField(blob->FieldAt(0)->location[0], blob->FieldAt(0)->location[1],
                          blob->FieldAt(0)->location[2], 1, 1, 1, 1);
        literal->SetParameters(0, 0.02f, 30, 0, 0, 0);
        literal->literal = true;
        literal->Tessellate();
        EXPECT_EQ(literal->triangles->Count(), 0);
        EXPECT_EQ(LastPolygonizeReport().result, "can't find starting point");
    }
    list.RetessellateAll();
    const float centres[2][3] = {{5, 0, 0}, {0, -4, -3}};
    const float radius = std::sqrt(1.0f / 6.0f);
    for (int b = 0; b < 2; ++b) {
        const FastObjectSet& set = *list.At(b)->triangles;
        ASSERT_GT(set.Count(), 1000) << b;
        EXPECT_TRUE(Closure(set).Closed()) << b;
        for (int n = 0; n < set.Count(); ++n) {
            ASSERT_NEAR(mesh_check::Distance(set.At(n).positions[0], centres[b]), radius, 1e-3)
                << b;
        }
    }
}

// Two far-apart fields: the walk from the start reaches one sphere; the other comes after
// it as a second closed part, and the first part's triangles are the literal run's (the
// near sphere's bricks come first in lattice order).
TEST(SurfaceMends, EveryPartOfABlobAppearsAfterTheFirst) {
    for (int decompose : {0, 1}) {
        auto make = [decompose] {
            auto blob = std::make_unique<LBlob>(6.0f);
            blob->AddField(0, 0, 0, 1, 1, 1, 1);
            blob->AddField(-3, 0, 0, 1, 1, 1, 1); // field-space centre (3, 0, 0)
            blob->SetParameters(decompose, 0.1f, 20, 0, 0, 0);
            return blob;
        };
        auto literal = make();
        literal->literal = true;
        literal->Tessellate();
        EXPECT_EQ(LastPolygonizeReport().parts, 1);
        auto mended = make();
        mended->Tessellate();
        EXPECT_EQ(LastPolygonizeReport().parts, 2);
        const FastObjectSet& set = *mended->triangles;
        const int first = literal->triangles->Count();
        ASSERT_EQ(set.Count(), 2 * first) << "two equal spheres";
        EXPECT_TRUE(SameTriangles(set, *literal->triangles, first));
        EXPECT_TRUE(Closure(set).Closed());
        for (int n = first; n < set.Count(); ++n) {
            ASSERT_GT(set.At(n).positions[0][0], 2.0f) << "the second part is the far sphere";
        }
    }
}

// The model file of a 169-byte report: cell 0.0005 and bound 1000000. Opening it must not
// run for good: the surface is refused at once, with a message said once, and a blob that
// had a surface keeps it.
TEST(SurfaceMends, HugeLatticeIsRefusedAndTheLastSurfaceKept) {
    Messages messages;
    std::ifstream in(std::string(PEBBLE_TEST_DATA_DIR) + "/model/huge_lattice.qmd");
    LObjectList list;
    ASSERT_TRUE(ReadModel(in, list).ok);
    list.RetessellateAll();
    EXPECT_EQ(LastPolygonizeReport().result, "over budget");
    EXPECT_GT(LastPolygonizeReport().estimate, kSurfaceTriangleBudget);
    EXPECT_EQ(list.At(0)->triangles->Count(), 0);
    ASSERT_EQ(messages.seen.size(), 1u);
    EXPECT_EQ(messages.seen[0].second, "Surface Too Fine");
    EXPECT_NE(messages.seen[0].first.find("0.0005"), std::string::npos);

    auto* blob = static_cast<LBlob*>(list.At(0));
    blob->cellSize = 0.1f;
    list.RetessellateAll();
    const int kept = blob->triangles->Count();
    ASSERT_GT(kept, 100);
    blob->cellSize = 1e-5f;
    list.RetessellateAll();
    list.RetessellateAll(); // a drag at the same detail says nothing more
    EXPECT_EQ(blob->triangles->Count(), kept);
    EXPECT_EQ(messages.seen.size(), 2u);
}

// A cell size of 0 has no lattice: the mended run refuses it with a word, once, and the
// blob keeps its surface, as for any other detail too fine.
TEST(SurfaceMends, CellSizeZeroIsRefusedWithAMessage) {
    Messages messages;
    auto blob = MakeDefaultBlob();
    blob->Tessellate();
    const int kept = blob->triangles->Count();
    ASSERT_GT(kept, 0);
    for (int again = 0; again < 2; ++again) { // asked twice, it is said once
        blob->cellSize = 0.0f;
        blob->ClearTriangles();
        blob->Tessellate();
        EXPECT_EQ(LastPolygonizeReport().result, "over budget");
        EXPECT_EQ(blob->triangles->Count(), kept);
    }
    ASSERT_EQ(messages.seen.size(), 1u);
    EXPECT_EQ(messages.seen[0].second, "Surface Too Fine");
    EXPECT_NE(messages.seen[0].first.find("cell size 0 "), std::string::npos)
        << messages.seen[0].first;
}

// A thousand fields at one place: a unit sphere whose every value sums a thousand terms.
std::unique_ptr<LBlob> CostlySphere(float cell) {
    auto blob = std::make_unique<LBlob>(1000.0f);
    for (int n = 0; n < 1000; ++n) {
        blob->AddField(0, 0, 0, 1, 1, 1, 1);
    }
    blob->Initialize();
    blob->SetParameters(0, cell, 30, 0, 0, 0);
    return blob;
}

// Many fields make each value cost as much as a field each: a detail whose triangles are
// well within their budget is refused at once when their work is not, and the blob keeps
// its surface.
TEST(SurfaceMends, CostlyFieldsAreRefusedByTheirWork) {
    Messages messages;
    auto blob = CostlySphere(0.1f);
    blob->Tessellate();
    const int kept = blob->triangles->Count();
    ASSERT_GT(kept, 100);
    EXPECT_TRUE(Closure(*blob->triangles).Closed());

    blob->cellSize = 0.002f; // about 6 million triangles
    blob->ClearTriangles();
    blob->Tessellate();
    EXPECT_EQ(LastPolygonizeReport().result, "over budget");
    EXPECT_LT(LastPolygonizeReport().estimate, kSurfaceTriangleBudget);
    EXPECT_GT(LastPolygonizeReport().estimate * 1000 * kValuesPerTriangle, kSurfaceWorkBudget);
    EXPECT_EQ(blob->triangles->Count(), kept);
    ASSERT_EQ(messages.seen.size(), 1u);
    EXPECT_EQ(messages.seen[0].second, "Surface Too Costly");
    EXPECT_NE(messages.seen[0].first.find("1,000 fields"), std::string::npos);
}

// Progress comes as often in work whatever a value costs, so a window that shows it
// answers as quickly for a blob of many fields as for one of few.
TEST(SurfaceMends, CostlyFieldsReportProgressByTheirWork) {
    long long calls = 0;
    SetPolygonizeProgressHook([&calls](long long triangles, long long) {
        calls += triangles > 0 ? 1 : 0;
        return true;
    });
    auto costly = CostlySphere(0.1f);
    costly->Tessellate();
    const long long costlyCalls = calls;
    const int triangles = costly->triangles->Count();
    calls = 0;
    LBlob cheap(1.0f);
    cheap.AddField(0, 0, 0, 1, 1, 1, 1);
    cheap.Initialize();
    cheap.SetParameters(0, 0.1f, 30, 0, 0, 0);
    cheap.Tessellate();
    SetPolygonizeProgressHook(nullptr);
    ASSERT_EQ(cheap.triangles->Count(), triangles); // the same sphere
    ASSERT_LT(triangles, 8192);
    EXPECT_EQ(calls, 0);
    EXPECT_GE(costlyCalls, triangles / 128);
}

// Fields scattered through a box from -half to +half: a value that sums every field.
std::unique_ptr<LBlob> ScatteredFields(int count, float half, float cell) {
    auto blob = std::make_unique<LBlob>(6.0f);
    unsigned state = 12345;
    auto next = [&state, half] {
        state = state * 1103515245u + 12345u;
        return (static_cast<float>((state >> 8) % 20001u) / 10000.0f - 1.0f) * half;
    };
    for (int n = 0; n < count; ++n) {
        const float x = next(), y = next(), z = next();
        blob->AddField(x, y, z, 1, 1, 1, 1);
    }
    blob->Initialize();
    blob->SetParameters(0, cell, 30, 0, 0, 0);
    return blob;
}

// Twenty thousand fields: the search for the pieces alone would pass the work budget, so
// the surface is refused before any run (which took minutes, with no progress shown).
TEST(SurfaceMends, ManyFieldsAreRefusedBeforeTheyRun) {
    Messages messages;
    auto blob = ScatteredFields(20000, 10.0f, 0.37f);
    long long calls = 0;
    SetPolygonizeProgressHook([&calls](long long, long long) {
        ++calls;
        return true;
    });
    blob->Tessellate();
    SetPolygonizeProgressHook(nullptr);
    EXPECT_EQ(LastPolygonizeReport().result, "over budget");
    EXPECT_EQ(LastPolygonizeReport().fieldEvaluations, 0);
    EXPECT_EQ(calls, 0);
    ASSERT_EQ(messages.seen.size(), 1u);
    EXPECT_EQ(messages.seen[0].second, "Surface Too Costly");
    EXPECT_NE(messages.seen[0].first.find("20,000 fields"), std::string::npos);
}

// Before the first triangle (the coarse run that foresees the count) and after the last
// (the search for further pieces), a costly blob still reports progress, and a cancel
// there keeps the last surface.
TEST(SurfaceMends, CostlyFieldsReportProgressBeforeAndAfterTheirTriangles) {
    auto blob = ScatteredFields(1000, 4.0f, 0.37f); // one piece that holds every seed
    std::vector<long long> seen;
    SetPolygonizeProgressHook([&seen](long long triangles, long long) {
        seen.push_back(triangles);
        return true;
    });
    blob->Tessellate();
    const int whole = blob->triangles->Count();
    ASSERT_GT(whole, 1000);
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front(), 0) << "the coarse run reports before any triangle";
    EXPECT_EQ(seen.back(), -1);
    EXPECT_GE(std::count(seen.begin(), seen.end(), static_cast<long long>(whole)), 2)
        << "the search for further pieces reports at the last count";

    SetPolygonizeProgressHook([](long long triangles, long long) { return triangles != 0; });
    blob->cellSize = 0.3f;
    blob->ClearTriangles();
    blob->Tessellate();
    SetPolygonizeProgressHook(nullptr);
    EXPECT_EQ(LastPolygonizeReport().result, "cancelled");
    EXPECT_EQ(blob->triangles->Count(), whole);
    EXPECT_EQ(blob->cellSize, 0.37f);
}

// The progress hook sees a long run and can cancel it; the blob keeps its last surface.
TEST(SurfaceMends, CancelledRunKeepsTheLastSurface) {
    auto blob = MakeDefaultBlob();
    blob->Tessellate();
    const int kept = blob->triangles->Count();
    long long seen = 0;
    SetPolygonizeProgressHook([&seen](long long triangles, long long) {
        seen = std::max(seen, triangles);
        return false;
    });
    const float shownCell = blob->cellSize;
    blob->cellSize = 0.02f;
    blob->ClearTriangles();
    blob->Tessellate();
    SetPolygonizeProgressHook(nullptr);
    EXPECT_EQ(LastPolygonizeReport().result, "cancelled");
    EXPECT_GT(seen, 0);
    EXPECT_EQ(blob->triangles->Count(), kept);
    // The detail of the surface kept, and none of the room the cancelled run took.
    EXPECT_EQ(blob->cellSize, shownCell);
    blob->ClearTriangles();
    EXPECT_LE(blob->triangles->Capacity(), kept + 5000);
    blob->Tessellate();
    ASSERT_EQ(blob->triangles->Count(), kept);
    blob->cellSize = 0.02f;
    blob->ClearTriangles();
    blob->Tessellate();
    EXPECT_GT(blob->triangles->Count(), kept);
    EXPECT_TRUE(Closure(*blob->triangles).Closed());
}

// Fields that cannot bound the surface (a zero distortion, a threshold of 0) give no
// cover: the bound stays as asked, as the literal run has it.
TEST(SurfaceMends, UnboundedFieldsKeepTheBoundAsked) {
    LBlob cylinder(6.0f);
    cylinder.AddField(0, 0, 0, 1, 0, 1, 1);
    double low[3], high[3];
    EXPECT_FALSE(cylinder.SurfaceCover(low, high));
    LBlob zero(0.0f);
    zero.AddField(0, 0, 0, 1, 1, 1, 1);
    EXPECT_FALSE(zero.SurfaceCover(low, high));
    LBlob sphere(6.0f);
    sphere.AddField(-1, 0, 0, 1.5f, 1, 1, 1);
    ASSERT_TRUE(sphere.SurfaceCover(low, high));
    const double radius = std::sqrt(1.5 / 6.0);
    EXPECT_LE(low[0], 1 - radius);
    EXPECT_GE(high[0], 1 + radius);
}

} // namespace
