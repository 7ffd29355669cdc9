/*
 * Sizes a context's sample buffers, chooses the threads and bands that draw into them, and turns
 * the finished samples into the picture handed to the presenter. A new window size or state is
 * only recorded and marks the layout as changed; the next clear or swap goes through
 * EnsureBuffers, which reallocates where needed and chooses the bands anew. Clearing and averaging
 * split their rows through ForEachBand. Queued triangles belong to the buffers and state they were
 * queued under, so they are flushed before either changes.
 */
#include "render_context.h"

#include "band_queue.h"
#include "rasterizer.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace r3d {

// Leaves the buffers alone; the next EnsureBuffers fits them to the new size. A negative side
// becomes 0, which leaves nothing to draw into.
void SetWindowSize(R3dContext& rc, int width, int height) {
    rc.width = std::clamp(width, 0, kMaxSide);
    rc.height = std::clamp(height, 0, kMaxSide);
    rc.layoutChanged = true;
}

int WantedGrid(const R3dContext& rc) {
    bool antiAlias = (rc.flags & (R3dStateAntiAliasLines | R3dStateAntiAliasPolygons)) != 0;
    int grid = antiAlias ? rc.requestedGrid : 1;
    long long pixels = static_cast<long long>(rc.width) * rc.height;
    // At 3840 x 2160, grid 4 needs 132,710,400 samples, above the limit of 83,886,080, while grid
    // 3 needs 74,649,600 and is taken. Grid 1 is returned even when it does not fit;
    // ReallocateBuffers checks for that.
    while (grid > 1 && pixels * grid * grid > kMaxSamples) {
        --grid;
    }
    return grid;
}

namespace {

int WantedThreads(const R3dContext& rc) {
    if (rc.requestedThreads > 0) {
        return std::min(rc.requestedThreads, kMaxThreads);
    }
    return std::clamp(ProcessorsAllowed(), 1, kMaxThreads);
}

// Rows per band, as a power of two: at least kBandsPerThread bands for each thread, so that
// a thread whose bands hold little of the picture takes more of them, but no band lower
// than 2^kMinBandRowShift rows, where the triangles that cross its edges would be set up too often.
constexpr int kBandsPerThread = 4;
constexpr int kMinBandRowShift = 4;

} // namespace

int BandRowShift(int sampleHeight, int threads) {
    int shift = kMinBandRowShift;
    // With 3240 rows and 8 threads at least 32 whole bands are wanted: shifts 5 and 6 leave 101
    // and 50, shift 7 would leave 25, so the result is 6, or 64 rows a band.
    while ((sampleHeight >> (shift + 1)) >= threads * kBandsPerThread) {
        ++shift;
    }
    return shift;
}

namespace {

// Bands for the buffers as they now are: one for a small frame, else bands of equal height.
// The workers exist whenever the frame may use several threads: a small frame of many
// triangles still transforms them on every thread (see TriangleRun).
void ChooseBands(R3dContext& rc) {
    // The single-threaded settings come first, so that each early return below leaves a usable
    // state.
    rc.bands = 1;
    rc.threads = 1;
    rc.recordTriangles = false;
    const long long samples = static_cast<long long>(rc.sampleWidth) * rc.sampleHeight;
    const int threads = WantedThreads(rc);
    if (threads <= 1) {
        return;
    }
    if (rc.workers == nullptr || rc.workers->Threads() != threads) {
        rc.workers.reset();
        rc.workers.reset(new (std::nothrow) BandWorkers(threads));
        if (rc.workers == nullptr) {
            return;
        }
    }
    // Set before the test of the frame's size, because small frames record triangles for the
    // threads too; only the bands depend on the sample count.
    rc.threads = rc.workers->Threads();
    rc.recordTriangles = rc.threads > 1;
    if (samples < kBandedSamples) {
        return;
    }
    if (rc.bandQueue == nullptr) {
        rc.bandQueue.reset(new (std::nothrow) BandQueue(rc));
        if (rc.bandQueue == nullptr) {
            return;
        }
    }
    if (!rc.bandQueue->Arrange(rc.sampleHeight,
                               BandRowShift(rc.sampleHeight, rc.workers->Threads()))) {
        return;
    }
    rc.bands = rc.bandQueue->Bands();
}

// Works on pixel rows, reading grid sample rows for each. Adding half before dividing rounds to
// nearest: on a 2 x 2 grid, 255, 255, 0 and 0 sum to 510, and (510 + 2) / 4 gives 128.
template <int grid> void ResolveRows(R3dContext& rc, int firstRow, int lastRow) {
    constexpr unsigned count = grid * grid;
    constexpr unsigned half = count / 2;
    for (int y = firstRow; y <= lastRow; ++y) {
        const std::uint32_t* samples =
            &rc.colour[static_cast<std::size_t>(y) * grid * rc.sampleWidth];
        std::uint32_t* out = &rc.front[static_cast<std::size_t>(y) * rc.width];
        for (int x = 0; x < rc.width; ++x) {
            unsigned r = 0, g = 0, b = 0;
            for (int sy = 0; sy < grid; ++sy) {
                const std::uint32_t* row =
                    samples + static_cast<std::size_t>(sy) * rc.sampleWidth + x * grid;
                for (int sx = 0; sx < grid; ++sx) {
                    std::uint32_t c = row[sx];
                    r += (c >> 16) & 0xFF;
                    g += (c >> 8) & 0xFF;
                    b += c & 0xFF;
                }
            }
            out[x] = kBlack | ((r + half) / count) << 16 | ((g + half) / count) << 8 |
                     ((b + half) / count);
        }
    }
}

} // namespace

void ForEachBand(R3dContext& rc, int rowCount, const std::function<void(int, int)>& job) {
    const int bands = std::min(rc.bands, std::max(1, rowCount));
    if (bands <= 1 || rc.workers == nullptr) {
        job(0, rowCount - 1);
        return;
    }
    rc.workers->Run(bands, [&](int band) {
        // Each band ends just before the next one starts, so no row is missed or done twice: 10
        // rows in 3 bands give 0-2, 3-5 and 6-9. The product is taken in 64 bits so that it cannot
        // overflow.
        const int first = static_cast<int>(static_cast<long long>(rowCount) * band / bands);
        const int last =
            static_cast<int>(static_cast<long long>(rowCount) * (band + 1) / bands) - 1;
        job(first, last);
    });
}

namespace {

// A vector of exactly count values; what it held before is let go first, so that the old
// and the new buffers are never both held.
template <typename T> bool Refill(std::vector<T>& buffer, std::size_t count, T value) {
    // A count within the capacity reuses the memory already held, so a shrinking buffer does not
    // give any back.
    if (count > buffer.capacity()) {
        std::vector<T>().swap(buffer);
    }
    try {
        buffer.assign(count, value);
    } catch (const std::bad_alloc&) {
        std::vector<T>().swap(buffer);
        return false;
    }
    return true;
}

bool AllocateSamples(R3dContext& rc, int grid, long long pixels) {
    const int sampleWidth = rc.width * grid;
    const int sampleHeight = rc.height * grid;
    // Unchanged dimensions keep the buffers and their contents, so a state change that leaves the
    // grid alone does not lose the picture.
    if (grid == rc.grid && sampleWidth == rc.sampleWidth && sampleHeight == rc.sampleHeight &&
        !rc.colour.empty()) {
        return true;
    }
    const std::size_t samples = static_cast<std::size_t>(sampleWidth) * sampleHeight;
    if (!Refill(rc.colour, samples, kBlack) || !Refill(rc.depth, samples, 1.0f) ||
        !Refill(rc.front, static_cast<std::size_t>(pixels), kBlack)) {
        // An empty colour buffer marks the failure: the test above cannot then mistake the old
        // dimensions for a valid allocation.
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

} // namespace

bool ReallocateBuffers(R3dContext& rc) {
    // Must come before the bands and buffers change, since the queued triangles are drawn with the
    // present ones.
    FlushTriangles(rc);
    rc.layoutChanged = false;
    rc.bands = 1;
    rc.threads = 1;
    rc.recordTriangles = false;
    const int wanted = WantedGrid(rc);
    long long pixels = static_cast<long long>(rc.width) * rc.height;
    if (pixels > 0 && pixels <= kMaxSamples) {
        for (int grid = wanted; grid >= 1; --grid) {
            if (AllocateSamples(rc, grid, pixels)) {
                ChooseBands(rc);
                return true;
            }
        }
    }
    rc.grid = wanted;
    rc.sampleWidth = rc.sampleHeight = 0;
    // Swapping with an empty vector frees the memory, which clear() would keep. With colour empty,
    // EnsureBuffers tries again on its next call although layoutChanged is already false.
    std::vector<std::uint32_t>().swap(rc.colour);
    std::vector<float>().swap(rc.depth);
    std::vector<std::uint32_t>().swap(rc.front);
    return false;
}

void Resolve(R3dContext& rc) {
    const int grid = rc.grid;
    if (grid == 1) {
        std::copy(rc.colour.begin(), rc.colour.end(), rc.front.begin());
        return;
    }
    // Split by pixel rows, not sample rows, so that no two bands share a pixel's samples or write
    // the same front row.
    ForEachBand(rc, rc.height, [&](int firstRow, int lastRow) {
        switch (grid) {
        case 2:
            ResolveRows<2>(rc, firstRow, lastRow);
            break;
        case 3:
            ResolveRows<3>(rc, firstRow, lastRow);
            break;
        default:
            ResolveRows<4>(rc, firstRow, lastRow);
            break;
        }
    });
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

// The workers may still be drawing queued triangles into the buffers.
R3dContext::~R3dContext() {
    r3d::FlushTriangles(*this);
}

void R3dSetState(R3dRC rc, int kind, int value) {
    if (rc == nullptr) {
        return;
    }
    // Triangles queued so far are drawn under the old state, before any of it changes.
    r3d::FlushTriangles(*rc);
    rc->layoutChanged = true;
    switch (kind) {
    case 1:
        rc->flags |= value;
        break;
    case 2:
        rc->flags &= ~value;
        break;
    case 7:
        rc->requestedThreads = std::max(0, value);
        break;
    case 8:
        rc->lineWidth = std::clamp(value, 1, r3d::kMaxLineWidth);
        break;
    case 6: {
        int grid = 1;
        // Takes the largest grid, up to 4, whose square does not exceed the value: 8 samples give
        // grid 2, 9 give 3, and anything below 4 gives 1.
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
    // Triangles queued before the clear must be drawn before it, or they would appear on top of
    // the cleared buffers.
    r3d::FlushTriangles(*rc);
    r3d::ForEachBand(*rc, rc->sampleHeight, [&](int firstRow, int lastRow) {
        const auto first = static_cast<std::ptrdiff_t>(firstRow) * rc->sampleWidth;
        const auto end = static_cast<std::ptrdiff_t>(lastRow + 1) * rc->sampleWidth;
        // The bits are independent: 1 clears colour, 4 clears depth to the far value, and 5 does
        // both in one pass.
        if (which & 1) {
            std::fill(rc->colour.begin() + first, rc->colour.begin() + end, r3d::kBlack);
        }
        if (which & 4) {
            std::fill(rc->depth.begin() + first, rc->depth.begin() + end, 1.0f);
        }
    });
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
