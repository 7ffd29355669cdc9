#include "view_picture.h"

#include "work_view_scene.h"

#include <algorithm>
#include <new>

namespace {

// Tiles of this many pixels a side, 9 samples each while anti-aliased.
constexpr int kTileSide = 1024;

// Copies each tile's frame to its place in the picture, cutting off what lies beyond.
class TilePresenter : public R3dPresenter {
public:
    TilePresenter(std::vector<std::uint32_t>& picture, int width, int height)
        : picture(picture), width(width), height(height) {}

    void Present(const std::uint32_t* pixels, int frameWidth, int frameHeight,
                 int strideBytes) override {
        const int columns = std::min(frameWidth, width - left);
        const int rows = std::min(frameHeight, height - top);
        const auto stride = static_cast<std::size_t>(strideBytes) / sizeof(std::uint32_t);
        for (int y = 0; y < rows; ++y) {
            const std::uint32_t* from = pixels + static_cast<std::size_t>(y) * stride;
            std::copy(from, from + columns,
                      picture.begin() + static_cast<std::ptrdiff_t>(
                                            static_cast<std::size_t>(top + y) * width + left));
        }
        ++presented;
    }

    std::vector<std::uint32_t>& picture;
    int width;
    int height;
    int left = 0;
    int top = 0;
    int presented = 0;
};

// The marker the view showed: the selection with the Select tool, or the tracked field
// with the Rotate tool while tracking is on.
bool ShowsMarker(const WorkViewScene& view) {
    if (view.selectedField == nullptr) {
        return false;
    }
    return view.toolMode == WorkViewScene::SelectTool ||
           (view.toolMode == WorkViewScene::RotateTool && view.autoFieldTracking != 0);
}

void CopySettings(const WorkViewScene& view, WorkViewScene& copy) {
    std::copy(view.cameraPosition, view.cameraPosition + 4, copy.cameraPosition);
    std::copy(view.cameraDirection, view.cameraDirection + 3, copy.cameraDirection);
    std::copy(view.cameraUp, view.cameraUp + 3, copy.cameraUp);
    copy.viewDistance = view.viewDistance;
    copy.wireframe = view.wireframe;
    copy.innerPolygonShading = view.innerPolygonShading;
    copy.zBuffer = view.zBuffer;
    copy.backfaceCull = view.backfaceCull;
    copy.antiAlias = 1;
    // The copy tracks nothing itself: its tiles' centres are not the view's.
    copy.autoFieldTracking = 0;
    const bool marker = ShowsMarker(view);
    copy.toolMode = marker ? WorkViewScene::SelectTool : WorkViewScene::TranslateTool;
    copy.selectedField = marker ? view.selectedField : nullptr;
}

} // namespace

bool DrawViewPicture(const WorkViewScene& view, int width, int height, int lineWidth,
                     std::vector<std::uint32_t>& pixels) {
    if (view.graphicsContext == nullptr || width <= 0 || height <= 0 || width > kMaxPictureSide ||
        height > kMaxPictureSide || static_cast<long long>(width) * height > kMaxPicturePixels) {
        return false;
    }
    std::vector<std::uint32_t> picture;
    try {
        picture.assign(static_cast<std::size_t>(width) * height, 0xFF000000u);
    } catch (const std::bad_alloc&) {
        return false;
    }
    TilePresenter presenter(picture, width, height);
    WorkViewScene copy(view.objects, &presenter);
    CopySettings(view, copy);
    float transform[16];
    G3dGetTransform(view.graphicsContext, transform);
    copy.StartFromTransform(transform);
    copy.lineWidth = lineWidth;
    copy.pictureWidth = width;
    copy.pictureHeight = height;
    // Every tile has the same size, so the contexts are made once; the last ones in a row
    // or column reach beyond the picture.
    const int tileWidth = std::min(width, kTileSide);
    const int tileHeight = std::min(height, kTileSide);
    int expected = 0;
    for (int top = 0; top < height; top += tileHeight) {
        for (int left = 0; left < width; left += tileWidth) {
            copy.tileLeft = presenter.left = left;
            copy.tileTop = presenter.top = top;
            copy.Render(tileWidth, tileHeight, WorkViewScene::RememberedOrigin());
            ++expected;
        }
    }
    if (presenter.presented != expected) {
        return false; // a context could not be made
    }
    pixels.swap(picture);
    return true;
}
