#pragma once
// Filled triangles handed over one call at a time, recorded so that a frame drawn on
// several threads transforms, lights, culls and snaps them on all of them. The run is cut
// into chunks in order; each thread turns a chunk into snapped triangles listed by band of
// sample rows, with a vertex cache of its own; then each band draws its triangles chunk by
// chunk, so that every sample is written in the order one thread would write it. A run
// holds a frame of a dense model, so that every band has work when the bands are drawn.
//
// The one piece of state that runs from triangle to triangle is the vote on which way
// front faces wind (see KeepsFace in primitives.cpp). A chunk cannot know the vote it
// starts with, so it carries the vote as a function of that start (a clamped shift, which
// stays one under composition), and a triangle whose fate hangs on the start is kept with
// a condition that is settled once the chunks before it are done.

#include "graphics_context.h"
#include "render_context.h"
#include "vec3.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace g3d {

// The front-face winding vote (the number of clearly sized faces that wound one way
// rather than the other, held within kWindingVoteLimit), as a function of the vote before:
// vote = clamp(before + shift, low, high). A known vote is the function whose low and
// high are that vote.
struct WindingVote {
    static constexpr int kWindingVoteLimit = 16;

    static WindingVote Known(int vote) { return {0, vote, vote}; }
    static WindingVote Unknown() { return {0, -kWindingVoteLimit, kWindingVoteLimit}; }

    void Add(int step) {
        shift += step;
        low = Clamp(low + step);
        high = Clamp(high + step);
    }
    int Of(int before) const {
        const int v = before + shift;
        return v < low ? low : (v > high ? high : v);
    }
    static int Clamp(int v) {
        return v < -kWindingVoteLimit ? -kWindingVoteLimit
                                      : (v > kWindingVoteLimit ? kWindingVoteLimit : v);
    }

    int shift, low, high;
};

// A triangle kept only if the vote before its chunk is above threshold (or, when
// whenAbove is false, not above it).
struct KeepCondition {
    std::uint32_t triangle; // index into the chunk's triangles
    int threshold;
    bool whenAbove;
};

// What one chunk gives: its snapped triangles in order, each band's share of them, and
// the vote it leaves.
struct ChunkResult {
    // Starts the chunk for a buffer of sampleHeight rows in bands of 2^rowShift rows.
    void Begin(int sampleHeight, int rowShift);
    // Keeps the triangle when its rows reach a sample centre; condition, when set, is
    // the vote it waits for.
    void Add(const r3d::FixedVertex& v0, const r3d::FixedVertex& v1, const r3d::FixedVertex& v2,
             bool flat, const KeepCondition* condition);
    // Lists the triangles by band: entries[bandStarts[b] .. bandStarts[b + 1]).
    void SortIntoBands(int bands);

    int sampleHeight = 0;
    int rowShift = 0;
    std::vector<R3dQueuedTriangle> triangles;
    std::vector<std::uint16_t> firstBand, lastBand; // of each triangle
    std::vector<KeepCondition> conditions;
    std::vector<std::uint32_t> bandStarts;
    std::vector<std::uint32_t> entries;
    WindingVote vote = WindingVote::Unknown();
    bool usable = false; // false when memory ran out: the chunk draws nothing
};

// One filled triangle as G3dPrimitiveF was given it; 80 bytes, so that it is stored in
// five aligned writes.
struct alignas(16) RecordedTriangle {
    enum : std::uint8_t { kNormals = 1, kColours = 2, kLitColours = 4 };
    Vec3 positions[3];
    Vec3 normals[3]; // with kNormals
    std::uint8_t form;
};
// With kColours: 0..255, unlit, or with kLitColours the diffuse reflectance.
struct RecordedColours {
    float rgb[3][3];
};

// Draws count recorded triangles in order on the calling thread, as G3dPrimitiveF draws
// them when nothing is recorded.
void DrawRecorded(G3dContext& gc, const RecordedTriangle* triangles, const RecordedColours* colours,
                  std::size_t count);
// Turns count recorded triangles into result (already begun), with the given cache.
void TransformRecorded(G3dContext& gc, G3dVertexCache& cache, const RecordedTriangle* triangles,
                       const RecordedColours* colours, std::size_t count, ChunkResult& result);

// The workers transform each chunk as soon as it is recorded, while the caller goes on
// recording, and draw each band's share of the chunks settled so far whenever no chunk is
// waiting, so that the drawing keeps pace with the recording.
class TriangleRun : public r3d::PendingDraws {
public:
    explicit TriangleRun(G3dContext& gc);
    ~TriangleRun();
    TriangleRun(const TriangleRun&) = delete;
    TriangleRun& operator=(const TriangleRun&) = delete;

    // Has the storage ready; false when it cannot be had (the caller then draws the
    // triangles itself).
    bool Ready();
    // Records one more triangle, the run drawn first when full; Ready first. colours, read
    // with kColours, receives the place for its colours.
    void Add(const RecordedTriangle& triangle, RecordedColours*& colours);
    // Draws every recorded triangle into the graphics context's rendering context.
    void DrawPending() override;
    bool Empty() const { return count_ == 0; }

private:
    void Publish(bool last);
    // recorder: the recording thread, at the end of the run; the workers beyond those
    // wanted return at once.
    void Work(bool recorder);
    bool TransformOne(std::unique_lock<std::mutex>& lock);
    void TransformChunk(std::size_t chunk, std::size_t size, G3dVertexCache& cache);
    bool Settle();
    bool DrawOneBand(std::unique_lock<std::mutex>& lock);
    void DrawBand(int band, std::size_t fromChunk, std::size_t toChunk);
    bool Finished() const;

    G3dContext& gc_;
    std::unique_ptr<RecordedTriangle[]> recorded_;
    std::unique_ptr<RecordedColours[]> colours_;
    std::vector<ChunkResult> chunks_;
    std::vector<std::unique_ptr<G3dVertexCache>> caches_;
    std::function<void()> work_;
    int rowShift_ = 0;
    int bands_ = 0;

    // The recording thread's alone.
    std::size_t count_ = 0;
    bool attached_ = false; // the rendering context knows of the run
    bool started_ = false;  // the workers are at work on it

    // Under mutex_.
    std::mutex mutex_;
    std::condition_variable wake_; // work came, or the run is done
    std::size_t published_ = 0;    // chunks recorded to the end
    std::size_t lastSize_ = 0;     // triangles of the last chunk, once closed
    std::size_t taken_ = 0;        // chunks a thread has begun
    std::size_t settled_ = 0;      // chunks transformed, from the first, votes settled
    std::vector<char> done_;       // chunks transformed
    int vote_ = 0;                 // the winding vote after the settled chunks
    std::vector<G3dVertexCache*> freeCaches_;
    bool closed_ = false;
    int waiting_ = 0; // threads asleep on wake_
    int workersWanted_ = 0;
    int workersJoined_ = 0;
    // Each band's chunks drawn, whether a thread is drawing it, and its entries in the
    // settled chunks past those.
    std::vector<std::size_t> drawnTo_;
    std::vector<char> held_;
    std::vector<std::size_t> waitingEntries_;
};

// Draws whatever gc holds back; every setter of the graphics context calls this first.
inline void DrawHeldBack(G3dContext& gc) {
    if (gc.run != nullptr && !gc.run->Empty()) {
        gc.run->DrawPending();
    }
}

} // namespace g3d
