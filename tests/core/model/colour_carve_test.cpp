// Coloured and carving fields: the blend of colours over a surface, dents, grooves and
// hollows, and the pieces they leave.

#include "core/model/blob.h"
#include "core/model/fast_object_set.h"
#include "core/model/mesh_closure.h"
#include "core/model/model_file_io.h"
#include "core/model/object_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlue = 0x0000FF;

// Signed volume of a triangle set (divergence theorem); positive for a closed surface
// wound with its normals out of the matter.
double Volume(const FastObjectSet& set) {
    double v = 0.0;
    for (int n = 0; n < set.Count(); ++n) {
        const auto& p = set.At(n).positions;
        v += (p[0][0] * (p[1][1] * p[2][2] - p[1][2] * p[2][1]) -
              p[0][1] * (p[1][0] * p[2][2] - p[1][2] * p[2][0]) +
              p[0][2] * (p[1][0] * p[2][1] - p[1][1] * p[2][0])) /
             6.0;
    }
    return v;
}

std::unique_ptr<LBlob> RoundBlob(float cell) {
    auto blob = std::make_unique<LBlob>(1.0f);
    blob->AddField(0, 0, 0, 1, 1, 1, 1); // radius 1
    blob->SetParameters(0, cell, 30, 0, 0, 0);
    return blob;
}

TEST(ColourCarve, TwoColouredFieldsArePureAtTheirFarEndsAndBlendBetween) {
    auto blob = std::make_unique<LBlob>(2.0f);
    blob->AddField(-0.6f, 0, 0, 1, 1, 1, 1, kRed); // centred at x = 0.6
    blob->AddField(0.6f, 0, 0, 1, 1, 1, 1, kBlue); // centred at x = -0.6
    blob->SetParameters(0, 0.05f, 30, 0, 0, 0);
    blob->Tessellate();
    const FastObjectSet& set = *blob->triangles;
    ASSERT_GT(set.Count(), 1000);
    ASSERT_TRUE(set.HasVertexColours());
    float minX = 1e9f, maxX = -1e9f;
    std::uint32_t atMin = 0, atMax = 0, nearMiddle = 0;
    float middleX = 1e9f;
    for (int n = 0; n < set.Count(); ++n) {
        for (int v = 0; v < 3; ++v) {
            const float x = set.At(n).positions[v][0];
            const std::uint32_t c = set.ColoursAt(n).rgb[v];
            if (x < minX) {
                minX = x;
                atMin = c;
            }
            if (x > maxX) {
                maxX = x;
                atMax = c;
            }
            if (std::fabs(x) < middleX) {
                middleX = std::fabs(x);
                nearMiddle = c;
            }
        }
    }
    // The far ends are each field's colour to within 3 percent.
    EXPECT_GE(atMax >> 16, 247u);
    EXPECT_LE(atMax & 0xFF, 8u);
    EXPECT_LE(atMin >> 16, 8u);
    EXPECT_GE(atMin & 0xFF, 247u);
    // Half way between, both colours in equal parts.
    EXPECT_NEAR(static_cast<int>(nearMiddle >> 16), 128, 8);
    EXPECT_NEAR(static_cast<int>(nearMiddle & 0xFF), 128, 8);
    EXPECT_EQ((nearMiddle >> 8) & 0xFF, 0u);
}

TEST(ColourCarve, FieldsOfOneColourGiveNoPerVertexColours) {
    auto blob = MakeDefaultBlob();
    blob->Tessellate();
    EXPECT_FALSE(blob->triangles->HasVertexColours());
    EXPECT_EQ(blob->triangles->UniformColour(), kDefaultFieldColour);

    for (int n = 0; n < blob->FieldCount(); ++n) {
        blob->FieldAt(n)->colour = 0x33CC33;
    }
    blob->ClearTriangles();
    blob->Tessellate();
    EXPECT_FALSE(blob->triangles->HasVertexColours());
    EXPECT_EQ(blob->triangles->UniformColour(), 0x33CC33u);
}

TEST(ColourCarve, CarvingFieldAtTheSideDentsAClosedSurface) {
    auto plain = RoundBlob(0.04f);
    plain->Tessellate();
    const double whole = Volume(*plain->triangles);

    auto dented = RoundBlob(0.04f);
    dented->AddField(-1.1f, 0, 0, 0.25f, 1, 1, 1, kDefaultFieldColour, true);
    dented->Tessellate();
    const MeshClosure closure = CheckClosure(&dented->triangles->At(0),
                                             static_cast<std::size_t>(dented->triangles->Count()));
    EXPECT_TRUE(closure.Closed());
    EXPECT_EQ(LastPolygonizeReport().parts, 1);
    const double carved = Volume(*dented->triangles);
    EXPECT_GT(carved, 0.0);
    EXPECT_LT(carved, 0.9 * whole);
    // The dent is at the carving field's side: no vertex reaches as far as the round
    // blob does towards +x.
    float maxX = -1e9f;
    for (int n = 0; n < dented->triangles->Count(); ++n) {
        for (const auto& p : dented->triangles->At(n).positions) {
            maxX = std::max(maxX, p[0]);
        }
    }
    EXPECT_LT(maxX, 0.9f);
}

TEST(ColourCarve, WeakCarvingFieldInsideLeavesAClosedHollowOfTwoPieces) {
    auto blob = RoundBlob(0.03f);
    blob->AddField(-0.35f, 0, 0, 0.05f, 1, 1, 1, kDefaultFieldColour, true);
    blob->Tessellate();
    EXPECT_EQ(LastPolygonizeReport().parts, 2);
    const FastObjectSet& set = *blob->triangles;
    const MeshClosure closure = CheckClosure(&set.At(0), static_cast<std::size_t>(set.Count()));
    EXPECT_TRUE(closure.Closed());
    // The hollow's triangles wind with normals into the hollow, so they take volume away.
    auto plain = RoundBlob(0.03f);
    plain->Tessellate();
    const double hollowed = Volume(set);
    EXPECT_GT(hollowed, 0.0);
    EXPECT_LT(hollowed, Volume(*plain->triangles) * 0.99);
    // Every vertex normal of the inner piece (the vertices near the carving centre at
    // x = 0.35) points towards that centre.
    int inner = 0;
    for (int n = 0; n < set.Count(); ++n) {
        const LTriangle& t = set.At(n);
        for (int v = 0; v < 3; ++v) {
            const float dx = t.positions[v][0] - 0.35f, dy = t.positions[v][1],
                        dz = t.positions[v][2];
            if (dx * dx + dy * dy + dz * dz < 0.25f * 0.25f) {
                ++inner;
                EXPECT_LT(dx * t.normals[v][0] + dy * t.normals[v][1] + dz * t.normals[v][2], 0.0f);
            }
        }
    }
    EXPECT_GT(inner, 30);
}

TEST(ColourCarve, LiteralRunFindsOnlyThePartOfItsStart) {
    auto blob = RoundBlob(0.05f);
    blob->AddField(-0.35f, 0, 0, 0.05f, 1, 1, 1, kDefaultFieldColour, true);
    blob->literal = true;
    blob->Tessellate();
    EXPECT_EQ(LastPolygonizeReport().parts, 1);
}

TEST(ColourCarve, CarvingTermIsTakenAwayAtItsPlaceInTheOrder) {
    LBlob blob(1.0f);
    blob.AddField(0, 0, 0, 2, 1, 1, 1);                                // s0 = 2
    blob.AddField(-1, 0, 0, 0.5f, 1, 1, 1, kDefaultFieldColour, true); // carves, at x = 1
    blob.AddField(1, 0, 0, 3, 1, 1, 1);                                // s2 = 3, at x = -1
    // At the origin: k0 = 1e6 (clamp), k1 = k2 = 1. The sum is
    // s0 (k0 - s1 k1 + s2 k2) = 2 (1e6 - 0.5 + 3).
    EXPECT_DOUBLE_EQ(blob.Value(0, 0, 0), 1.0 - 2.0 * (1e6 - 0.5 + 3.0));
    // Lane-wise values agree with the one-point value.
    const double x[3] = {0.3, 2.0, -0.7}, y[3] = {0.1, 0.0, 0.4}, z[3] = {0.0, -0.5, 0.2};
    double values[3];
    blob.Values(x, y, z, values, 3);
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(values[n], blob.Value(x[n], y[n], z[n])) << n;
    }
}

// The sample the README walks through: two colours and a groove carved along the top.
TEST(ColourCarve, SamplePebbleHasTwoColoursAndAGrooveAcrossItsTop) {
    LObjectList list;
    const ModelFileResult read = ReadModelFile(
        std::string(PEBBLE_SOURCE_DIR) + "/resources/samples/painted-pebble.qmd", list);
    ASSERT_TRUE(read.ok) << read.message;
    ASSERT_EQ(list.Count(), 1);
    list.RetessellateAll();
    const FastObjectSet& set = *list.At(0)->triangles;
    ASSERT_TRUE(set.HasVertexColours());
    EXPECT_TRUE(CheckClosure(&set.At(0), static_cast<std::size_t>(set.Count())).Closed());
    // Highest surface over the line x = 0.5, in the groove (z = 0) and beside it.
    float inGroove = -1e9f, beside = -1e9f;
    int reddish = 0, bluish = 0;
    for (int n = 0; n < set.Count(); ++n) {
        for (int v = 0; v < 3; ++v) {
            const float* p = set.At(n).positions[v];
            if (std::fabs(p[0] - 0.5f) < 0.05f) {
                if (std::fabs(p[2]) < 0.05f) {
                    inGroove = std::max(inGroove, p[1]);
                } else if (std::fabs(std::fabs(p[2]) - 0.4f) < 0.05f) {
                    beside = std::max(beside, p[1]);
                }
            }
            const std::uint32_t c = set.ColoursAt(n).rgb[v];
            reddish += (c >> 16) > (c & 0xFF) + 100;
            bluish += (c & 0xFF) > (c >> 16) + 100;
        }
    }
    EXPECT_LT(inGroove, beside - 0.05f);
    EXPECT_GT(reddish, 1000);
    EXPECT_GT(bluish, 1000);
}

TEST(ColourCarve, CarvingFieldIsPickedLikeAnyField) {
    LObjectList list;
    auto blob = std::make_unique<LBlob>(1.0f);
    blob->AddField(0, 0, 0, 1, 1, 1, 1);
    LField* carving = blob->AddField(-0.8f, 0, 0, 0.5f, 1, 1, 1, 0xFF0000, true);
    list.Add(std::move(blob));
    // A line from the eye along +z through the model point (0.8, 0, 0).
    const float line[6] = {0.8f, 0.0f, -10.0f, 0.0f, 0.0f, 1.0f};
    EXPECT_EQ(list.PickField(line), carving);
}

} // namespace
