#include "band_queue.h"

#include "row_band.h"
#include "triangle_batch.h"

#include <algorithm>
#include <new>

namespace r3d {

namespace {

// Queued triangles between two hand-overs to the workers: often enough that they start
// early and rarely wait, seldom enough that the lock costs nothing.
constexpr std::size_t kPublishEvery = 1024;

} // namespace

BandQueue::BandQueue(R3dContext& rc) : rc_(rc), drawPublished_([this] { DrawPublished(); }) {}

BandQueue::~BandQueue() = default;

bool BandQueue::Arrange(int sampleHeight, int rowShift) {
    const auto bands = static_cast<std::size_t>(((sampleHeight - 1) >> rowShift) + 1);
    sampleHeight_ = sampleHeight;
    rowShift_ = rowShift;
    // Uninitialised, so that the pages are only touched as the queue fills.
    if (triangles_ == nullptr) {
        triangles_.reset(new (std::nothrow) R3dQueuedTriangle[kBandQueueLimit]);
    }
    if (triangles_ == nullptr) {
        return false;
    }
    try {
        bins_.resize(bands);
        binSizes_.assign(bands, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (Bin& bin : bins_) {
        if (bin.entries == nullptr) {
            bin.entries.reset(new (std::nothrow) std::uint32_t[kBandQueueLimit]);
        }
        if (bin.entries == nullptr) {
            bins_.clear();
            return false;
        }
    }
    return true;
}

bool BandQueue::Add(const FixedVertex& v0, const FixedVertex& v1, const FixedVertex& v2,
                    bool flat) {
    if (count_ == kBandQueueLimit) {
        return false;
    }
    int firstRow, lastRow;
    if (!SampleRowsOf(v0, v1, v2, sampleHeight_, firstRow, lastRow)) {
        return true;
    }
    const auto index = static_cast<std::uint32_t>(count_);
    triangles_[count_++] = {{v0, v1, v2}, flat, false};
    for (int band = firstRow >> rowShift_; band <= lastRow >> rowShift_; ++band) {
        const auto k = static_cast<std::size_t>(band);
        bins_[k].entries[binSizes_[k]++] = index;
    }
    if (++unpublished_ == kPublishEvery) {
        Publish(false);
    }
    return true;
}

// Waking a thread costs the queueing thread a system call, so it wakes one at most; a
// woken thread that leaves work behind wakes the next.
void BandQueue::Publish(bool last) {
    bool wake;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (std::size_t k = 0; k < bins_.size(); ++k) {
            bins_[k].published = binSizes_[k];
        }
        closed_ = last;
        wake = waiting_ > 0;
    }
    unpublished_ = 0;
    if (!started_) {
        started_ = true;
        if (rc_.workers != nullptr) {
            rc_.workers->Start(drawPublished_);
        }
    }
    if (last) {
        work_.notify_all();
    } else if (wake) {
        work_.notify_one();
    }
}

void BandQueue::Finish() {
    if (count_ == 0 && !started_) {
        return;
    }
    Publish(true);
    DrawPublished();
    if (rc_.workers != nullptr) {
        rc_.workers->Wait();
    }
    for (Bin& bin : bins_) {
        bin.published = bin.drawn = 0;
    }
    std::fill(binSizes_.begin(), binSizes_.end(), 0);
    count_ = 0;
    started_ = false;
    closed_ = false;
}

// Each pass takes the unheld band with the most entries waiting, so that the last bands
// of a frame are not left to one thread while the others wait.
void BandQueue::DrawPublished() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        Bin* best = nullptr;
        int ready = 0;
        for (Bin& bin : bins_) {
            if (!bin.held && bin.published > bin.drawn) {
                ++ready;
                if (best == nullptr || bin.published - bin.drawn > best->published - best->drawn) {
                    best = &bin;
                }
            }
        }
        if (best == nullptr) {
            if (closed_) {
                return;
            }
            ++waiting_;
            work_.wait(lock);
            --waiting_;
            continue;
        }
        best->held = true;
        const std::uint32_t from = best->drawn, to = best->published;
        const bool wake = ready > 1 && waiting_ > 0;
        lock.unlock();
        if (wake) {
            work_.notify_one();
        }
        DrawEntries(static_cast<int>(best - bins_.data()), from, to);
        lock.lock();
        best->drawn = to;
        best->held = false;
    }
}

void BandQueue::DrawEntries(int band, std::uint32_t from, std::uint32_t to) {
    currentRowBand = {
        std::int64_t{band} << rowShift_,
        std::min<std::int64_t>(sampleHeight_ - 1, (std::int64_t{band + 1} << rowShift_) - 1)};
    const std::uint32_t* entries = bins_[static_cast<std::size_t>(band)].entries.get();
    const R3dQueuedTriangle* triangles = triangles_.get();
    R3dQueuedTriangle batch[kR3dTriangleBatch];
    int inBatch = 0;
    for (std::uint32_t k = from; k < to; ++k) {
        batch[inBatch++] = triangles[entries[k]];
        if (inBatch == kR3dTriangleBatch) {
            DrawTriangleBatch(rc_, batch, inBatch);
            inBatch = 0;
        }
    }
    if (inBatch > 0) {
        DrawTriangleBatch(rc_, batch, inBatch);
    }
    currentRowBand = RowBand{};
}

} // namespace r3d
