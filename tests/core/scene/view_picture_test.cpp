// The view's frame drawn again at a page's size: the same picture as one large frame
// would give, across the seams of its tiles, with the view's turn and marker.

#include "core/scene/view_picture.h"
#include "core/scene/work_view_scene.h"

#include "core/model/blob.h"
#include "core/model/object_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// Copies each frame into its own vector, so a test can read the pixels after the render call has
// returned. Only the last frame is kept.
class KeepFrame : public R3dPresenter {
public:
    void Present(const std::uint32_t* data, int w, int h, int strideBytes) override {
        width = w;
        pixels.clear();
        // The stride is in bytes and may exceed the width, so rows are copied one by one and
        // padding is dropped. With w 110 and a stride of 448, rows start 112 values apart and 110
        // are taken.
        for (int y = 0; y < h; ++y) {
            pixels.insert(pixels.end(), data + y * (strideBytes / 4),
                          data + y * (strideBytes / 4) + w);
        }
    }
    std::vector<std::uint32_t> pixels;
    int width = 0;
};

bool IsWhite(std::uint32_t c) {
    // The top byte is masked off, so its value does not matter to the count.
    return (c & 0xFFFFFFu) == 0xFFFFFFu;
}

int Count(const std::vector<std::uint32_t>& pixels, bool (*test)(std::uint32_t)) {
    int n = 0;
    for (std::uint32_t c : pixels) {
        n += test(c) ? 1 : 0;
    }
    return n;
}

class ViewPictureTest : public ::testing::Test {
protected:
    ViewPictureTest() : view(objects, &screen) {
        blob = static_cast<LBlob*>(objects.Add(MakeDefaultBlob()));
        objects.RetessellateAll();
        view.keepModelTransform = true;
        // A first frame is rendered before the turn is set on the graphics context. The second
        // render draws with the turn, tool and selection in place.
        view.Render(110, 103, WorkViewScene::RememberedOrigin());
        // A turn, so that a picture drawn from the start pose would differ.
        float turn[16];
        G3dRotateMatrix(35.0f, 1.0f, 1.0f, 0.0f, turn);
        G3dSetTransform(view.graphicsContext, turn);
        view.toolMode = WorkViewScene::SelectTool;
        view.selectedField = blob->FieldAt(0);
        view.Render(110, 103, WorkViewScene::RememberedOrigin());
    }

    // The same view as one frame of width x height, anti-aliased.
    std::vector<std::uint32_t> OneFrame(int width, int height, int lineWidth) {
        KeepFrame frame;
        // A second scene over the same objects. It takes its turn from the view's context, so only
        // the way of drawing differs between the two pictures.
        WorkViewScene whole(objects, &frame);
        whole.antiAlias = 1;
        whole.lineWidth = lineWidth;
        whole.toolMode = WorkViewScene::SelectTool;
        whole.selectedField = view.selectedField;
        float transform[16];
        G3dGetTransform(view.graphicsContext, transform);
        whole.StartFromTransform(transform);
        whole.Render(width, height, WorkViewScene::RememberedOrigin());
        return frame.pixels;
    }

    // Order matters: the view is built from the list and the screen, so both must be constructed
    // before it and destroyed after it.
    LObjectList objects;
    KeepFrame screen;
    WorkViewScene view;
    LBlob* blob = nullptr;
};

TEST_F(ViewPictureTest, TiledPictureMatchesOneLargeFrameAcrossTheSeams) {
    // Ten times the frame: tiles of 1024 leave a thin last row and column of tiles.
    const int width = 1100;
    // With 1024 tiles, 1100 leaves a last column 76 wide and 1030 a last row 6 high.
    const int height = 1030;
    std::vector<std::uint32_t> tiled;
    ASSERT_TRUE(DrawViewPicture(view, width, height, 10, tiled));
    const std::vector<std::uint32_t> whole = OneFrame(width, height, 10);
    // Must stop here on a mismatch, as the loop indexes both vectors by the same i.
    ASSERT_EQ(tiled.size(), whole.size());
    int differing = 0;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        // Compares the three low bytes separately; the break counts a pixel once even if several
        // of them differ.
        for (int shift : {0, 8, 16}) {
            if (std::abs(int((tiled[i] >> shift) & 0xFF) - int((whole[i] >> shift) & 0xFF)) > 8) {
                ++differing;
                break;
            }
        }
    }
    // The limit is 1100 * 1030 / 1000 = 1133 pixels, about one in a thousand.
    EXPECT_LT(differing, width * height / 1000) << "pixels that differ";
    EXPECT_GT(Count(tiled, IsWhite), 0) << "the marker is drawn";
    // Anti-aliased: edges have shades between the model's blue and the black ground.
    EXPECT_GT(Count(tiled, [](std::uint32_t c) { return (c & 0xFF) > 10 && (c & 0xFF) < 60; }),
              100);
}

TEST_F(ViewPictureTest, MarkerLinesKeepTheirWidthAgainstThePicture) {
    std::vector<std::uint32_t> thin;
    std::vector<std::uint32_t> wide;
    ASSERT_TRUE(DrawViewPicture(view, 440, 412, 1, thin));
    ASSERT_TRUE(DrawViewPicture(view, 440, 412, 4, wide));
    const int thinWhite = Count(thin, IsWhite);
    // With no white in the thin picture, the bound below would be 0 and a single white pixel would
    // pass it.
    ASSERT_GT(thinWhite, 0);
    EXPECT_GT(Count(wide, IsWhite), 3 * thinWhite);
}

TEST_F(ViewPictureTest, MarkerShowsOnlyWhereTheViewShowedIt) {
    struct Case {
        const char* name;
        int tool;
        int tracking;
        bool marker;
    };
    for (Case c : {Case{"select", WorkViewScene::SelectTool, 1, true},
                   Case{"rotate tracking", WorkViewScene::RotateTool, 1, true},
                   Case{"rotate not tracking", WorkViewScene::RotateTool, 0, false},
                   Case{"translate", WorkViewScene::TranslateTool, 1, false}}) {
        view.toolMode = c.tool;
        view.autoFieldTracking = c.tracking;
        // Selected anew in each round, so the outcome depends on tool and tracking alone.
        view.selectedField = blob->FieldAt(0);
        std::vector<std::uint32_t> picture;
        ASSERT_TRUE(DrawViewPicture(view, 220, 206, 2, picture)) << c.name;
        EXPECT_EQ(Count(picture, IsWhite) > 0, c.marker) << c.name;
    }
}

TEST_F(ViewPictureTest, RefusedSizesLeaveThePixelsAlone) {
    LObjectList none;
    KeepFrame frame;
    WorkViewScene unrendered(none, &frame);
    struct Case {
        const char* name;
        const WorkViewScene* scene;
        int width;
        int height;
    };
    // The long side comes with a height of 1, so it tests the side limit alone; the square keeps
    // to that limit and fails on its pixel count.
    for (Case c :
         {Case{"before the first frame", &unrendered, 10, 10}, Case{"empty", &view, 0, 10},
          Case{"negative", &view, 10, -1}, Case{"a side too long", &view, kMaxPictureSide + 1, 1},
          Case{"too many pixels", &view, kMaxPictureSide, kMaxPictureSide}}) {
        // A single known value shows whether a refused call cleared, resized or wrote to the
        // vector.
        std::vector<std::uint32_t> pixels{0x12345678u};
        EXPECT_FALSE(DrawViewPicture(*c.scene, c.width, c.height, 1, pixels)) << c.name;
        EXPECT_EQ(pixels, std::vector<std::uint32_t>{0x12345678u}) << c.name;
    }
}

} // namespace
