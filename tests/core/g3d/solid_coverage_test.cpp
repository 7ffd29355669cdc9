// Closed surfaces drawn solid leave no background showing inside their outline, and lines
// drawn at any slope are continuous.

#include "core/g3d/render_context.h"
#include "frame_fixture.h"

#include "core/model/blob.h"
#include "core/model/fast_object_set.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

namespace {

using g3dtest::ImagePresenter;
using g3dtest::Scene;

// Compared as a whole word, top byte included, so a pixel of any other value counts as covered.
constexpr std::uint32_t kBackground = 0xFF000000u;

// Background pixels whose four neighbours are all covered: a hole in the surface, since
// no gap between parts of a model is one pixel wide in both directions.
int Pinholes(const ImagePresenter& p) {
    int holes = 0;
    // The outermost rows and columns are skipped, since their pixels lack one of the four
    // neighbours read below.
    for (int y = 1; y + 1 < p.height; ++y) {
        for (int x = 1; x + 1 < p.width; ++x) {
            // Only single-pixel holes count: of two background pixels side by side, each has an
            // uncovered neighbour, so the pair adds nothing.
            if (p.At(x, y) == kBackground && p.At(x - 1, y) != kBackground &&
                p.At(x + 1, y) != kBackground && p.At(x, y - 1) != kBackground &&
                p.At(x, y + 1) != kBackground) {
                ++holes;
            }
        }
    }
    return holes;
}

// A seed repeats its blob within one build, but the distribution's algorithm and the order in
// which the three place calls are evaluated belong to the library and compiler, so another
// toolchain may place the fields differently.
std::unique_ptr<LBlob> SixtyFieldBlob(unsigned seed, float cell) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> place(-1.2f, 1.2f);
    auto blob = std::make_unique<LBlob>(6.0f);
    for (int i = 0; i < 60; ++i) {
        blob->AddField(place(random), place(random), place(random), 1.0f, 1.0f, 1.0f, 1.0f);
    }
    blob->SetParameters(0, cell, 60, 0, 0, 0);
    blob->Tessellate();
    return blob;
}

TEST(SolidCoverage, DenseClosedModelShowsNoBackgroundInsideItsOutline) {
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        auto blob = SixtyFieldBlob(seed, 0.08f);
        // This check and the one on LitCount keep the test from passing emptily: a blob without
        // triangles, or a frame with nothing drawn, has no pinholes either.
        ASSERT_GT(blob->triangles->Count(), 1000);
        for (float angle : {0.0f, 30.0f, 75.0f}) {
            SCOPED_TRACE(angle);
            Scene scene(320, 320);
            float rotation[16];
            G3dRotateMatrix(angle, 0.3f, 1.0f, 0.2f, rotation);
            G3dSetTransform(scene.gc, rotation);
            scene.Begin();
            blob->triangles->DrawSolid(scene.gc);
            scene.End();
            ASSERT_GT(scene.presenter.LitCount(), 5000);
            EXPECT_EQ(Pinholes(scene.presenter), 0);
        }
    }
}

// The samples of a frame that no triangle wrote, after the frame is drawn.
std::vector<bool> EmptySamples(const Scene& scene) {
    const std::vector<std::uint32_t>& samples = scene.rc->colour;
    std::vector<bool> empty(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        empty[i] = samples[i] == kBackground;
    }
    return empty;
}

// A closed surface covers every sample inside its outline with a face turned towards the
// camera, so culling the faces turned away must leave exactly the samples empty that the
// whole surface leaves empty. A face culled for its vertex normals rather than for the
// way its corners wind on the sample grid (a sliver at a fold, say) leaves a hole.
TEST(SolidCoverage, CullingLeavesNoSampleInsideTheOutlineEmpty) {
    for (unsigned seed : {13u, 17u}) {
        SCOPED_TRACE(seed);
        auto blob = SixtyFieldBlob(seed, 0.06f);
        ASSERT_GT(blob->triangles->Count(), 10000);
        for (bool antiAlias : {false, true}) {
            SCOPED_TRACE(antiAlias);
            for (int view = 0; view < 12; ++view) {
                SCOPED_TRACE(view);
                auto draw = [&](bool cull) {
                    auto scene =
                        std::make_unique<Scene>(antiAlias ? 160 : 400, antiAlias ? 120 : 300,
                                                g3dtest::Settings{true, true, antiAlias, cull});
                    float rotation[16];
                    G3dRotateMatrix(15.0f * static_cast<float>(view) + 7.0f,
                                    0.3f + 0.1f * static_cast<float>(view % 3), 1.0f,
                                    0.2f * static_cast<float>(view % 4), rotation);
                    G3dSetTransform(scene->gc, rotation);
                    scene->Begin();
                    blob->triangles->DrawSolid(scene->gc);
                    scene->End();
                    return EmptySamples(*scene);
                };
                const std::vector<bool> whole = draw(false);
                const std::vector<bool> culled = draw(true);
                ASSERT_EQ(whole.size(), culled.size());
                int holes = 0, covered = 0;
                for (std::size_t i = 0; i < whole.size(); ++i) {
                    holes += culled[i] && !whole[i];
                    covered += !whole[i];
                }
                ASSERT_GT(covered, 5000);
                EXPECT_EQ(holes, 0);
            }
        }
    }
}

} // namespace

namespace {

// Every row between a steep segment's ends holds a pixel lit at least a quarter.
TEST(SolidCoverage, SteepLinesHaveNoGaps) {
    struct Case {
        const char* name;
        bool antiAlias;
        float from[3], to[3];
    };
    // The far ends lie well outside the picture, so those segments must be cut to the view without
    // losing rows on the way.
    const Case cases[] = {
        {"nearly vertical", false, {0.1f, -1.9f, 0.0f}, {0.2f, 1.9f, 0.0f}},
        {"nearly vertical, anti-aliased", true, {0.1f, -1.9f, 0.0f}, {0.2f, 1.9f, 0.0f}},
        {"one in three", false, {-0.6f, -1.9f, 0.0f}, {0.6f, 1.9f, 0.0f}},
        {"towards a far point", false, {0.3f, 0.2f, 0.0f}, {0.0f, 1000.0f, 0.0f}},
        {"towards a far point, anti-aliased", true, {0.3f, 0.2f, 0.0f}, {0.0f, 1000.0f, 0.0f}},
        {"through the camera plane", false, {0.3f, -0.5f, 0.0f}, {0.0f, 0.0f, -1000.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g3dtest::Settings settings;
        settings.antiAlias = c.antiAlias;
        Scene scene(320, 320, settings);
        scene.Begin();
        const float segment[6] = {c.from[0], c.from[1], c.from[2], c.to[0], c.to[1], c.to[2]};
        const float white[8] = {255, 255, 255, 255, 255, 255, 255, 255};
        // Strides are in bytes: 12 steps over three floats of position, 16 over four floats of
        // colour, so each end gets its own white.
        G3dPrimitiveF(scene.gc, 5, 2, segment, 12, nullptr, 0, nullptr, 0, white, 16);
        scene.End();
        const ImagePresenter& p = scene.presenter;
        int first = -1, last = -1;
        for (int y = 0; y < p.height; ++y) {
            for (int x = 0; x < p.width; ++x) {
                if (p.At(x, y) != kBackground) {
                    // Rows are visited from the top, so first keeps the earliest covered row while
                    // last is overwritten until the lowest one; -1 remains if nothing was drawn.
                    first = first < 0 ? y : first;
                    last = y;
                }
            }
        }
        ASSERT_GE(first, 0);
        // Guarantees at least 100 rows between the ends for the gap count: rows 10 and 111, for
        // example, leave 100 to check.
        ASSERT_GT(last - first, 100);
        int gaps = 0; // the end rows may be partly covered
        for (int y = first + 1; y < last; ++y) {
            bool lit = false;
            for (int x = 0; x < p.width && !lit; ++x) {
                // 64 of 255 is the quarter asked for, so a row holding only fainter pixels is a
                // gap even though it is not background.
                lit = ImagePresenter::Red(p.At(x, y)) >= 64;
            }
            gaps += lit ? 0 : 1;
        }
        EXPECT_EQ(gaps, 0) << "rows " << first << " to " << last;
    }
}

} // namespace
