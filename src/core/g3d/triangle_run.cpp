#include "triangle_run.h"

#include "rasterizer.h"
#include "row_band.h"
#include "triangle_batch.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstdio>
#include <cstdlib>
#include <new>
#include <numeric>

namespace g3d {

namespace {

// Triangles of a chunk: enough that taking one costs nothing beside it, few enough that
// the last chunks of a run leave no thread long alone.
constexpr std::size_t kChunk = 2048;
// Chunks of a run (80 bytes a triangle, and 36 for colours), so that a frame of a dense
// model is one run or a few and all its bands have work when they are drawn. (A small ring
// of chunks reused as the workers finish them costs more: writing a line that another
// processor's cache holds costs the recording thread more than the whole store.)
constexpr std::size_t kMaxChunks = 128;
// Entries a band gathers before a thread draws them while the run is still recorded: a
// thread woken for a few triangles costs more in waking than it draws.
constexpr std::size_t kBandBatch = 512;
// Samples of the frame for each thread at work on a run. A small frame's run is held back
// by its recording, and threads beyond what its samples keep busy only wake and sleep
// (600 x 440 draws faster on four than on eight).
constexpr long long kSamplesPerThread = 1LL << 16;
constexpr std::size_t kRunLimit = kChunk * kMaxChunks;

static_assert(sizeof(RecordedTriangle) == 80);

// Straight to memory, past the caches: the workers read the record later, from another
// processor, and a line left in this processor's cache (or claimed from another's before
// being written) costs more than the write itself.
inline void Store(RecordedTriangle& to, const RecordedTriangle& from) {
#if defined(__SSE2__)
    auto* out = reinterpret_cast<__m128i*>(&to);
    const auto* in = reinterpret_cast<const __m128i*>(&from);
    for (int k = 0; k < 5; ++k) {
        _mm_stream_si128(out + k, _mm_load_si128(in + k));
    }
#else
    to = from;
#endif
}

// The records stored so far reach memory before another thread is told of them.
inline void FinishStores() {
#if defined(__SSE2__)
    _mm_sfence();
#endif
}

} // namespace

void ChunkResult::Begin(int height, int shift) {
    sampleHeight = height;
    rowShift = shift;
    triangles.clear();
    firstBand.clear();
    lastBand.clear();
    conditions.clear();
    vote = WindingVote::Unknown();
    usable = false;
}

void ChunkResult::Add(const r3d::FixedVertex& v0, const r3d::FixedVertex& v1,
                      const r3d::FixedVertex& v2, bool flat, const KeepCondition* condition) {
    int firstRow, lastRow;
    if (!r3d::SampleRowsOf(v0, v1, v2, sampleHeight, firstRow, lastRow)) {
        return;
    }
    if (condition != nullptr) {
        conditions.push_back({static_cast<std::uint32_t>(triangles.size()), condition->threshold,
                              condition->whenAbove});
    }
    triangles.push_back({{v0, v1, v2}, flat, false});
    firstBand.push_back(static_cast<std::uint16_t>(firstRow >> rowShift));
    lastBand.push_back(static_cast<std::uint16_t>(lastRow >> rowShift));
}

void ChunkResult::SortIntoBands(int bands) {
    bandStarts.assign(static_cast<std::size_t>(bands) + 1, 0);
    for (std::size_t t = 0; t < triangles.size(); ++t) {
        for (int band = firstBand[t]; band <= lastBand[t]; ++band) {
            ++bandStarts[static_cast<std::size_t>(band) + 1];
        }
    }
    std::partial_sum(bandStarts.begin(), bandStarts.end(), bandStarts.begin());
    entries.resize(bandStarts.back());
    // Each band's start serves as its next free entry, and so ends at the next band's start.
    for (std::size_t t = 0; t < triangles.size(); ++t) {
        for (int band = firstBand[t]; band <= lastBand[t]; ++band) {
            entries[bandStarts[static_cast<std::size_t>(band)]++] = static_cast<std::uint32_t>(t);
        }
    }
    for (std::size_t band = bandStarts.size() - 1; band > 0; --band) {
        bandStarts[band] = bandStarts[band - 1];
    }
    bandStarts[0] = 0;
}

TriangleRun::TriangleRun(G3dContext& gc) : gc_(gc), work_([this] { Work(false); }) {}

TriangleRun::~TriangleRun() = default;

bool TriangleRun::Ready() {
    const auto threads = static_cast<std::size_t>(gc_.rc->threads);
    if (recorded_ != nullptr && caches_.size() >= threads) {
        return true;
    }
    // Uninitialised, so that the pages are only touched as the run fills.
    if (recorded_ == nullptr) {
        colours_.reset(new (std::nothrow) RecordedColours[kRunLimit]);
        recorded_.reset(colours_ != nullptr ? new (std::nothrow) RecordedTriangle[kRunLimit]
                                            : nullptr);
    }
    if (recorded_ == nullptr) {
        return false;
    }
    try {
        chunks_.resize(kMaxChunks);
        done_.resize(kMaxChunks);
        // As many bands as the tallest buffer has (see BandRowShift).
        const std::size_t maxBands = (r3d::kMaxSide * 4 >> 4) + 1;
        drawnTo_.resize(maxBands);
        held_.resize(maxBands);
        waitingEntries_.resize(maxBands);
        caches_.reserve(threads);
        freeCaches_.reserve(threads);
        while (caches_.size() < threads) {
            caches_.push_back(std::make_unique<G3dVertexCache>());
            std::lock_guard<std::mutex> lock(mutex_);
            freeCaches_.push_back(caches_.back().get());
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void TriangleRun::Add(const RecordedTriangle& triangle, RecordedColours*& colours) {
    if (count_ == kRunLimit) {
        DrawPending();
    }
    R3dContext& rc = *gc_.rc;
    if (!attached_) {
        // What was drawn before comes first, and leaves the workers free.
        r3d::FlushTriangles(rc);
        rc.pending = this;
        attached_ = true;
        rowShift_ = r3d::BandRowShift(rc.sampleHeight, rc.threads);
        bands_ = ((rc.sampleHeight - 1) >> rowShift_) + 1;
        const long long samples = static_cast<long long>(rc.sampleWidth) * rc.sampleHeight;
        std::lock_guard<std::mutex> lock(mutex_);
        vote_ = gc_.frontWindingVote;
        // The recording thread joins at the end, beside these.
        workersWanted_ =
            static_cast<int>(std::clamp<long long>(samples / kSamplesPerThread, 2, rc.threads) - 1);
        workersJoined_ = 0;
    }
    if (count_ % kChunk == 0 && count_ > 0) {
        Publish(false);
    }
    const std::size_t slot = count_++;
    colours = &colours_[slot];
    Store(recorded_[slot], triangle);
}

// Waking a thread costs the recording thread a system call, so it wakes one at most; a
// thread that takes work and leaves more wakes the next.
void TriangleRun::Publish(bool last) {
    FinishStores();
    bool wake;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (last) {
            published_ = (count_ + kChunk - 1) / kChunk;
            lastSize_ = count_ - (published_ - 1) * kChunk;
            closed_ = true;
        } else {
            published_ = count_ / kChunk;
        }
        wake = waiting_ > 0;
    }
    if (!started_) {
        started_ = true;
        gc_.rc->workers->Start(work_);
    }
    if (last) {
        wake_.notify_all();
    } else if (wake) {
        wake_.notify_one();
    }
}

// Chunks first, since every band waits on them; then the band with the most entries
// waiting. A thread leaves when the run is closed and nothing is left that another thread
// is not already on.
void TriangleRun::Work(bool recorder) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!recorder && workersJoined_++ >= workersWanted_) {
        return;
    }
    for (;;) {
        if (TransformOne(lock) || DrawOneBand(lock)) {
            if (closed_ && Finished()) {
                wake_.notify_all();
            }
            continue;
        }
        if (closed_ && Finished()) {
            return;
        }
        ++waiting_;
        wake_.wait(lock);
        --waiting_;
    }
}

// All chunks transformed and settled, and no band waiting that no thread holds.
bool TriangleRun::Finished() const {
    if (taken_ < published_ || settled_ < published_) {
        return false;
    }
    for (int band = 0; band < bands_; ++band) {
        if (held_[static_cast<std::size_t>(band)] == 0 &&
            waitingEntries_[static_cast<std::size_t>(band)] > 0) {
            return false;
        }
    }
    return true;
}

// Takes the next published chunk and transforms it, the lock released meanwhile; false
// when none is waiting.
bool TriangleRun::TransformOne(std::unique_lock<std::mutex>& lock) {
    if (taken_ >= published_) {
        return false;
    }
    const std::size_t chunk = taken_++;
    const std::size_t size = closed_ && chunk + 1 == published_ ? lastSize_ : kChunk;
    G3dVertexCache* cache = freeCaches_.back();
    freeCaches_.pop_back();
    if (taken_ < published_ && waiting_ > 0) {
        wake_.notify_one();
    }
    lock.unlock();
    TransformChunk(chunk, size, *cache);
    lock.lock();
    freeCaches_.push_back(cache);
    done_[chunk] = 1;
    if (Settle() && waiting_ > 0) {
        wake_.notify_one();
    }
    return true;
}

void TriangleRun::TransformChunk(std::size_t chunk, std::size_t size, G3dVertexCache& cache) {
    ChunkResult& result = chunks_[chunk];
    const std::size_t slot = chunk * kChunk;
    try {
        result.Begin(gc_.rc->sampleHeight, rowShift_);
        TransformRecorded(gc_, cache, &recorded_[slot], &colours_[slot], size, result);
        result.SortIntoBands(bands_);
        result.usable = true;
    } catch (const std::bad_alloc&) {
        result.vote = WindingVote::Unknown();
    }
}

// The chunks done in an unbroken line from the first take the vote their predecessors
// leave, which settles their conditions; then the bands may draw them.
// True when a band has gathered enough to be drawn.
bool TriangleRun::Settle() {
    bool ready = false;
    while (settled_ < published_ && done_[settled_] != 0) {
        ChunkResult& result = chunks_[settled_];
        for (const KeepCondition& condition : result.conditions) {
            const bool keep = (vote_ > condition.threshold) == condition.whenAbove;
            result.triangles[condition.triangle].dropped = !keep;
        }
        vote_ = result.vote.Of(vote_);
        if (result.usable) {
            for (std::size_t band = 0; band < static_cast<std::size_t>(bands_); ++band) {
                waitingEntries_[band] += result.bandStarts[band + 1] - result.bandStarts[band];
                ready = ready || waitingEntries_[band] >= kBandBatch;
            }
        }
        ++settled_;
    }
    return ready;
}

bool TriangleRun::DrawOneBand(std::unique_lock<std::mutex>& lock) {
    int best = -1;
    int ready = 0;
    const std::size_t least = closed_ ? 1 : kBandBatch;
    for (int band = 0; band < bands_; ++band) {
        const auto b = static_cast<std::size_t>(band);
        if (held_[b] == 0 && waitingEntries_[b] >= least) {
            ++ready;
            if (best < 0 || waitingEntries_[b] > waitingEntries_[static_cast<std::size_t>(best)]) {
                best = band;
            }
        }
    }
    if (best < 0) {
        return false;
    }
    const auto b = static_cast<std::size_t>(best);
    held_[b] = 1;
    waitingEntries_[b] = 0;
    const std::size_t from = drawnTo_[b], to = settled_;
    if (ready > 1 && waiting_ > 0) {
        wake_.notify_one();
    }
    lock.unlock();
    DrawBand(best, from, to);
    lock.lock();
    drawnTo_[b] = to;
    held_[b] = 0;
    return true;
}

void TriangleRun::DrawPending() {
    R3dContext& rc = *gc_.rc;
    if (attached_ && rc.pending == this) {
        rc.pending = nullptr;
    }
    attached_ = false;
    if (count_ == 0) {
        return;
    }
    if (!started_) {
        // Less than a chunk: on this thread, as if never recorded.
        DrawRecorded(gc_, recorded_.get(), colours_.get(), count_);
        count_ = 0;
        return;
    }
    Publish(true);
    Work(true);
    rc.workers->Wait();
    // Every thread has left: nothing is waiting, and no band is held.
    count_ = 0;
    started_ = false;
    gc_.frontWindingVote = vote_;
    std::fill(done_.begin(), done_.begin() + static_cast<std::ptrdiff_t>(published_), 0);
    std::fill(drawnTo_.begin(), drawnTo_.begin() + bands_, 0);
    published_ = taken_ = settled_ = 0;
    closed_ = false;
}

void TriangleRun::DrawBand(int band, std::size_t fromChunk, std::size_t toChunk) {
    R3dContext& rc = *gc_.rc;
    r3d::currentRowBand = {
        std::int64_t{band} << rowShift_,
        std::min<std::int64_t>(rc.sampleHeight - 1, (std::int64_t{band + 1} << rowShift_) - 1)};
    R3dQueuedTriangle batch[kR3dTriangleBatch];
    int inBatch = 0;
    const auto b = static_cast<std::size_t>(band);
    for (std::size_t c = fromChunk; c < toChunk; ++c) {
        const ChunkResult& result = chunks_[c];
        if (!result.usable) {
            continue;
        }
        for (std::uint32_t k = result.bandStarts[b]; k < result.bandStarts[b + 1]; ++k) {
            const R3dQueuedTriangle& triangle = result.triangles[result.entries[k]];
            if (triangle.dropped) {
                continue;
            }
            batch[inBatch++] = triangle;
            if (inBatch == kR3dTriangleBatch) {
                r3d::DrawTriangleBatch(rc, batch, inBatch);
                inBatch = 0;
            }
        }
    }
    if (inBatch > 0) {
        r3d::DrawTriangleBatch(rc, batch, inBatch);
    }
    r3d::currentRowBand = r3d::RowBand{};
}

} // namespace g3d
