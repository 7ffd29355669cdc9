#pragma once
// The storage of one polygonizer run. Every allocation is zero-filled and carved from
// large blocks taken from the system; small blocks that the run frees go on a free list
// of their size for reuse; everything is released at once when the heap is destroyed,
// and up to 32 MB of it is kept for the heaps of later runs.
//
// An allocation that cannot be satisfied shows "MOSSAlloc Heap Error" (caption
// "Heap Error") through the model's message hook and returns null; the polygonizer then
// stops its run as if aborted, so the program goes on and keeps its documents.

#include <cstddef>

class RunHeap {
public:
    RunHeap();
    ~RunHeap();
    RunHeap(const RunHeap&) = delete;
    RunHeap& operator=(const RunHeap&) = delete;

    // count x size zeroed bytes aligned for any record, or null after the message.
    void* Allocate(std::size_t count, std::size_t size);
    // block must come from Allocate with the same count and size.
    void Free(void* block, std::size_t count, std::size_t size);

    // Bytes this heap holds right now (from the system or kept from earlier heaps), and the
    // most at any time in its life.
    std::size_t BytesReserved() const { return reserved; }
    std::size_t PeakBytesReserved() const { return peak; }
    bool Failed() const { return failed; }

    // A ceiling on the bytes any one heap may take from the system (0: none). It guards
    // a run against a runaway lattice and lets tests exercise the failure path.
    static void SetLimit(std::size_t bytes);
    static std::size_t Limit();
    // Frees the blocks kept for later heaps: after a run whose surface is not drawn
    // (cancelled, refused), they were sized for a run that will not come again.
    static void ReleaseKept();

private:
    struct Chunk;
    struct FreeBlock;
    struct Kept;
    static constexpr std::size_t kAlignment = 16;
    static constexpr std::size_t kChunkBytes = 64 * 1024;
    static constexpr std::size_t kLargeBytes = kChunkBytes / 4;
    static constexpr std::size_t kFreeClasses = kLargeBytes / kAlignment + 1;

    static constexpr std::size_t kKeptBytes = 32u << 20; // kept between runs at most

    static Kept& KeptBlocks();
    static Chunk* TakeKept(std::size_t total);
    static void Keep(Chunk* chunk);
    void* AllocateLarge(std::size_t bytes);
    void* AllocateSmall(std::size_t bytes);
    bool Reserve(std::size_t bytes);
    void* Fail();

    Chunk* chunks = nullptr; // small-block chunks and large blocks, newest first
    char* cursor = nullptr;  // free space of the newest small-block chunk
    char* chunkEnd = nullptr;
    FreeBlock* freeLists[kFreeClasses] = {};
    std::size_t reserved = 0;
    std::size_t peak = 0;
    bool failed = false;
};
