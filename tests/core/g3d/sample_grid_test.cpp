// The anti-aliasing grid a window gets: the one asked for while the samples fit, the finest
// that fits beyond, and one sample per pixel only where no finer grid fits.

#include "core/g3d/band_queue.h"
#include "core/g3d/render_context.h"

#include <gtest/gtest.h>

namespace {

TEST(SampleGrid, ALargeWindowTakesTheFinestGridThatFits) {
    const struct {
        const char* name;
        int width, height;
        bool antiAlias;
        int grid;
    } cases[] = {
        {"work view", 600, 440, true, 3},
        {"3200 x 2400, once one sample a pixel", 3200, 2400, true, 3},
        {"4K screen", 3840, 2160, true, 3},
        {"5K screen", 5120, 2880, true, 2},
        {"8K screen", 7680, 4320, true, 1},
        {"without anti-aliasing", 3840, 2160, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        R3dContext rc;
        rc.flags = c.antiAlias ? R3dStateAntiAliasPolygons : 0;
        r3d::SetWindowSize(rc, c.width, c.height);
        EXPECT_EQ(r3d::WantedGrid(rc), c.grid);
        EXPECT_LE(static_cast<long long>(c.width) * c.height * c.grid * c.grid, r3d::kMaxSamples);
    }
}

} // namespace
