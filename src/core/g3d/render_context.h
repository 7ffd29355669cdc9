#pragma once
// The rendering context: the supersampled colour and depth back buffers, the front
// buffer handed to the presenter, the render state flags, and the filled triangles
// waiting to be drawn.

#include "band_workers.h"
#include "fixed_vertex.h"
#include "g3d.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace r3d {
class BandQueue;

// Drawing that a caller holds back (the graphics context's recorded triangles), to be
// done before anything else reads or draws into the buffers.
class PendingDraws {
public:
    virtual void DrawPending() = 0;

protected:
    ~PendingDraws() = default;
};
} // namespace r3d

// A filled triangle waiting for the rasterizer, which sets triangles up a batch at a time.
struct R3dQueuedTriangle {
    r3d::FixedVertex corners[3];
    bool flat;
    bool dropped = false; // left out after all (the band drawing skips it)
};
constexpr int kR3dTriangleBatch = 4;

struct R3dContext {
    R3dContext() = default;
    R3dContext(const R3dContext&) = delete;
    R3dContext& operator=(const R3dContext&) = delete;
    ~R3dContext();

    R3dPresenter* presenter = nullptr;
    int flags = 0;
    int requestedGrid = 3; // samples per pixel side while anti-aliasing is on
    int lineWidth = 1;     // pixels across a line segment
    int width = 0;         // window size in pixels
    int height = 0;
    // The back buffers as allocated: (width * grid) x (height * grid) samples.
    int grid = 1;
    int sampleWidth = 0;
    int sampleHeight = 0;
    std::vector<std::uint32_t> colour;
    std::vector<float> depth;
    std::vector<std::uint32_t> front;
    // Set when the size or a flag changed, so that the buffers are checked again.
    bool layoutChanged = true;
    R3dQueuedTriangle queue[kR3dTriangleBatch];
    int queued = 0;
    // A large frame is drawn in bands of rows on several threads: its triangles wait in
    // the band queue until something needs the buffers, then each band draws its own.
    int requestedThreads = 0; // 0: as many as the process may run on, up to kMaxThreads
    int threads = 1;          // what the current buffers are drawn with
    // Filled triangles are recorded and transformed on the threads (see TriangleRun),
    // however small the frame: a drag step's frame is small, its triangles many.
    bool recordTriangles = false;
    int bands = 1; // bands of the current buffers; 1 draws on the calling thread
    std::unique_ptr<r3d::BandQueue> bandQueue;
    std::unique_ptr<r3d::BandWorkers> workers;
    // Set while someone holds back drawing; FlushTriangles has it done first.
    r3d::PendingDraws* pending = nullptr;
};

namespace r3d {

constexpr int kMaxSide = 16384;
constexpr int kMaxLineWidth = 64;
// Back buffers hold at most this many samples (8 bytes each, colour and depth): enough for
// a 4K screen (3840 x 2160) or a 3200 x 2400 view anti-aliased 3 x 3. A larger window
// anti-aliases on the finest grid that fits (2 x 2 for a 5K screen); a window larger than
// this many pixels draws nothing.
constexpr long long kMaxSamples = 80LL * 1024 * 1024;
constexpr std::uint32_t kBlack = 0xFF000000u;
// Frames with fewer samples are cleared and resolved on one thread, and so are the
// triangles too few for a run of their own: below this, waking the workers for the
// samples costs more than they save. (A run of many triangles uses the threads whatever
// the frame's size.)
constexpr long long kBandedSamples = 1LL << 18;
constexpr int kMaxThreads = 8;

void SetWindowSize(R3dContext& rc, int width, int height);
// Rows per band (as a power of two) for a buffer of sampleHeight rows drawn by threads.
int BandRowShift(int sampleHeight, int threads);
// The grid the next frame uses, from the flags and the window size: the grid asked for,
// or the finest that fits in kMaxSamples.
int WantedGrid(const R3dContext& rc);
// Makes the back buffers match the window and the flags; false when there is nothing to
// draw into. When the memory for the wanted grid cannot be had, a coarser grid is taken.
// Reallocation discards the buffers' contents.
bool ReallocateBuffers(R3dContext& rc);
inline bool EnsureBuffers(R3dContext& rc) {
    return (!rc.layoutChanged && !rc.colour.empty()) || ReallocateBuffers(rc);
}
// Averages each pixel's samples into the front buffer.
void Resolve(R3dContext& rc);
// Calls job(firstRow, lastRow, band) for bands of rows (of rowCount rows) that together
// cover them once, on the context's threads when the frame is banded.
void ForEachBand(R3dContext& rc, int rowCount,
                 const std::function<void(int firstRow, int lastRow)>& job);

} // namespace r3d
