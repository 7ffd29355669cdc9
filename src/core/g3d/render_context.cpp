#include "render_context.h"

#include "rasterizer.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace r3d {

void SetWindowSize(R3dContext& rc, int width, int height) {
    rc.width = std::clamp(width, 0, kMaxSide);
    rc.height = std::clamp(height, 0, kMaxSide);
    rc.layoutChanged = true;
}

int WantedGrid(const R3dContext& rc) {
    bool antiAlias = (rc.flags & (R3dStateAntiAliasLines | R3dStateAntiAliasPolygons)) != 0;
    int grid = antiAlias ? rc.requestedGrid : 1;
    long long pixels = static_cast<long long>(rc.width) * rc.height;
    if (pixels * grid * grid > kMaxSamples) {
        grid = 1;
    }
    return grid;
}

bool ReallocateBuffers(R3dContext& rc) {
    FlushTriangles(rc);
    rc.layoutChanged = false;
    int grid = WantedGrid(rc);
    long long pixels = static_cast<long long>(rc.width) * rc.height;
    if (pixels == 0 || pixels > kMaxSamples) {
        rc.grid = grid;
        rc.sampleWidth = rc.sampleHeight = 0;
        rc.colour.clear();
        rc.depth.clear();
        rc.front.clear();
        return false;
    }
    int sampleWidth = rc.width * grid;
    int sampleHeight = rc.height * grid;
    if (grid == rc.grid && sampleWidth == rc.sampleWidth && sampleHeight == rc.sampleHeight &&
        !rc.colour.empty()) {
        return true;
    }
    std::size_t samples = static_cast<std::size_t>(sampleWidth) * sampleHeight;
    try {
        rc.colour.assign(samples, kBlack);
        rc.depth.assign(samples, 1.0f);
        rc.front.assign(static_cast<std::size_t>(pixels), kBlack);
    } catch (const std::bad_alloc&) {
        rc.colour.clear();
        rc.depth.clear();
        rc.front.clear();
        rc.sampleWidth = rc.sampleHeight = 0;
        return false;
    }
    rc.grid = grid;
    rc.sampleWidth = sampleWidth;
    rc.sampleHeight = sampleHeight;
    return true;
}

void Resolve(R3dContext& rc) {
    int grid = rc.grid;
    if (grid == 1) {
        std::copy(rc.colour.begin(), rc.colour.end(), rc.front.begin());
        return;
    }
    int count = grid * grid;
    for (int y = 0; y < rc.height; ++y) {
        for (int x = 0; x < rc.width; ++x) {
            unsigned r = 0, g = 0, b = 0;
            for (int sy = 0; sy < grid; ++sy) {
                const std::uint32_t* row =
                    &rc.colour[static_cast<std::size_t>(y * grid + sy) * rc.sampleWidth +
                               static_cast<std::size_t>(x) * grid];
                for (int sx = 0; sx < grid; ++sx) {
                    std::uint32_t c = row[sx];
                    r += (c >> 16) & 0xFF;
                    g += (c >> 8) & 0xFF;
                    b += c & 0xFF;
                }
            }
            unsigned half = count / 2;
            rc.front[static_cast<std::size_t>(y) * rc.width + x] =
                kBlack | ((r + half) / count) << 16 | ((g + half) / count) << 8 |
                ((b + half) / count);
        }
    }
}

} // namespace r3d

R3dRC R3dCreateRC(R3dPresenter* presenter, int /*flags*/) {
    R3dContext* rc = new (std::nothrow) R3dContext;
    if (rc != nullptr) {
        rc->presenter = presenter;
    }
    return rc;
}

void R3dDeleteRC(R3dRC rc) {
    delete rc;
}

void R3dSetState(R3dRC rc, int kind, int value) {
    if (rc == nullptr) {
        return;
    }
    r3d::FlushTriangles(*rc);
    rc->layoutChanged = true;
    switch (kind) {
    case 1:
        rc->flags |= value;
        break;
    case 2:
        rc->flags &= ~value;
        break;
    case 6: {
        int grid = 1;
        while (grid < 4 && (grid + 1) * (grid + 1) <= value) {
            ++grid;
        }
        rc->requestedGrid = grid;
        break;
    }
    default:
        break;
    }
}

void R3dClearBuffers(R3dRC rc, int which) {
    if (rc == nullptr || !r3d::EnsureBuffers(*rc)) {
        return;
    }
    r3d::FlushTriangles(*rc);
    if (which & 1) {
        std::fill(rc->colour.begin(), rc->colour.end(), r3d::kBlack);
    }
    if (which & 4) {
        std::fill(rc->depth.begin(), rc->depth.end(), 1.0f);
    }
}

void R3dSwapBuffers(R3dRC rc, int /*flags*/) {
    if (rc == nullptr || !r3d::EnsureBuffers(*rc)) {
        return;
    }
    r3d::FlushTriangles(*rc);
    if (rc->presenter == nullptr) {
        return;
    }
    // With one sample per pixel the back buffer already is the picture; handing it over
    // as it is saves copying a whole frame.
    const std::uint32_t* picture = rc->colour.data();
    if (rc->grid != 1) {
        r3d::Resolve(*rc);
        picture = rc->front.data();
    }
    rc->presenter->Present(picture, rc->width, rc->height,
                           rc->width * static_cast<int>(sizeof(std::uint32_t)));
}
