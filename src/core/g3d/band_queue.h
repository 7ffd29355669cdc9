#pragma once
// The filled triangles of a banded frame, waiting to be drawn. The frame's sample rows are
// cut into bands of equal height; each queued triangle is listed in every band its rows
// reach, and each band draws only its own triangles, in queue order, one thread at a time.
// The workers draw the bands' lists while the triangles are still being queued, so a mesh
// sent in spatial order (as the polygonizer sends it) keeps every thread busy, and the
// caller's own work of transforming and lighting overlaps the drawing. The queue holds up
// to a whole frame of a dense model; only the part in use is ever touched.

#include "render_context.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace r3d {

// Triangles held before the bands are drawn to the end (76 bytes each, plus their band
// entries).
constexpr std::size_t kBandQueueLimit = std::size_t{1} << 18;

class BandQueue {
public:
    // Draws into rc's buffers with rc's workers; rc finishes the queue before it lets
    // either go.
    explicit BandQueue(R3dContext& rc);
    ~BandQueue();
    BandQueue(const BandQueue&) = delete;
    BandQueue& operator=(const BandQueue&) = delete;

    // Sets the bands for a buffer of sampleHeight rows: bands of 2^rowShift rows. The
    // queue must be empty. False when the storage cannot be had; the queue then takes
    // nothing.
    bool Arrange(int sampleHeight, int rowShift);
    int Bands() const { return static_cast<int>(bins_.size()); }
    bool Empty() const { return count_ == 0; }

    // Queues the triangle; false when the queue is full and needs Finish first. Triangles
    // whose rows reach no sample centre of the buffer draw nothing and are left out.
    bool Add(const FixedVertex& v0, const FixedVertex& v1, const FixedVertex& v2, bool flat);

    // Draws what is left, the caller's thread helping, and returns when every band is done
    // and the queue is empty.
    void Finish();

private:
    // The workers' side of a band, under mutex_. The queueing thread writes for every
    // triangle, so what it writes keeps to cache lines of its own (binSizes_, count_):
    // a line that both sides touch would pass between their caches at every triangle.
    struct alignas(64) Bin {
        std::unique_ptr<std::uint32_t[]> entries; // indices into triangles_, kBandQueueLimit
        std::uint32_t published = 0;              // entries the workers may draw
        std::uint32_t drawn = 0;
        bool held = false; // a thread is drawing this band
    };

    void Publish(bool last);
    void DrawPublished();
    void DrawEntries(int band, std::uint32_t from, std::uint32_t to);

    // Set by Arrange; read by every thread.
    R3dContext& rc_;
    std::unique_ptr<R3dQueuedTriangle[]> triangles_;
    std::vector<Bin> bins_;
    int sampleHeight_ = 0;
    int rowShift_ = 0;
    std::function<void()> drawPublished_;

    // The queueing thread's alone.
    alignas(64) std::size_t count_ = 0;
    std::size_t unpublished_ = 0;
    bool started_ = false;                // the workers are running DrawPublished
    std::vector<std::uint32_t> binSizes_; // entries queued in each band

    alignas(64) std::mutex mutex_;
    std::condition_variable work_;
    bool closed_ = false; // nothing more will be published until Finish returns
    int waiting_ = 0;     // threads asleep on work_
};

} // namespace r3d
