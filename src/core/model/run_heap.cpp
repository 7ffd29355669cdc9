#include "core/model/run_heap.h"

#include "core/model/message_hook.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>

// Every block from the system starts with this header, so that the heap can release
// each one. A large block is one allocation; a small-block chunk holds many.
struct RunHeap::Chunk {
    Chunk* previous;
    Chunk* next;
    std::size_t bytes;
    std::size_t padding; // keeps the payload 16-byte aligned
};

struct RunHeap::FreeBlock {
    FreeBlock* next;
};

namespace {

std::size_t& LimitStorage() {
    static std::size_t limit = 0;
    return limit;
}

} // namespace

// Blocks that finished heaps gave back, kept for the next run: a polygonization repeated at
// every mouse move would otherwise return its pages to the system and fault them in again,
// which costs more than clearing them. Small-block chunks, all of one size, lie on a list
// of their own so that taking one is immediate; large blocks are matched by exact size (a
// run repeated at the same detail asks for the same sizes).
struct RunHeap::Kept {
    std::mutex mutex;
    Chunk* chunks = nullptr;
    Chunk* large = nullptr;
    std::size_t bytes = 0;
};

RunHeap::Kept& RunHeap::KeptBlocks() {
    static Kept kept;
    return kept;
}

RunHeap::Chunk* RunHeap::TakeKept(std::size_t total) {
    Kept& kept = KeptBlocks();
    std::lock_guard<std::mutex> lock(kept.mutex);
    Chunk** link = total == kChunkBytes + sizeof(Chunk) ? &kept.chunks : &kept.large;
    for (; *link != nullptr; link = &(*link)->next) {
        Chunk* chunk = *link;
        if (chunk->bytes == total) {
            *link = chunk->next;
            kept.bytes -= total;
            return chunk;
        }
    }
    return nullptr;
}

void RunHeap::Keep(Chunk* chunk) {
    Kept& kept = KeptBlocks();
    std::lock_guard<std::mutex> lock(kept.mutex);
    if (chunk->bytes > kKeptBytes - kept.bytes) {
        std::free(chunk);
        return;
    }
    Chunk*& list = chunk->bytes == kChunkBytes + sizeof(Chunk) ? kept.chunks : kept.large;
    chunk->next = list;
    list = chunk;
    kept.bytes += chunk->bytes;
}

void RunHeap::ReleaseKept() {
    Kept& kept = KeptBlocks();
    std::lock_guard<std::mutex> lock(kept.mutex);
    for (Chunk** list : {&kept.chunks, &kept.large}) {
        while (*list != nullptr) {
            Chunk* next = (*list)->next;
            std::free(*list);
            *list = next;
        }
    }
    kept.bytes = 0;
}

void RunHeap::SetLimit(std::size_t bytes) {
    LimitStorage() = bytes;
}
std::size_t RunHeap::Limit() {
    return LimitStorage();
}

RunHeap::RunHeap() = default;

RunHeap::~RunHeap() {
    Chunk* chunk = chunks;
    while (chunk != nullptr) {
        Chunk* next = chunk->next;
        Keep(chunk);
        chunk = next;
    }
}

void* RunHeap::Fail() {
    failed = true;
    ShowModelMessage(PEBBLE_TR_NOOP("ModelMessage", "MOSSAlloc Heap Error"),
                     PEBBLE_TR_NOOP("ModelMessage", "Heap Error"));
    return nullptr;
}

bool RunHeap::Reserve(std::size_t bytes) {
    const std::size_t limit = Limit();
    if (limit != 0 && (bytes > limit || reserved > limit - bytes)) {
        return false;
    }
    reserved += bytes;
    if (reserved > peak) {
        peak = reserved;
    }
    return true;
}

void* RunHeap::Allocate(std::size_t count, std::size_t size) {
    if (size != 0 && count > std::numeric_limits<std::size_t>::max() / size) {
        return Fail();
    }
    std::size_t bytes = count * size;
    if (bytes == 0) {
        bytes = 1;
    }
    if (bytes > std::numeric_limits<std::size_t>::max() - kAlignment - sizeof(Chunk)) {
        return Fail();
    }
    bytes = (bytes + kAlignment - 1) / kAlignment * kAlignment;
    return bytes > kLargeBytes ? AllocateLarge(bytes) : AllocateSmall(bytes);
}

void* RunHeap::AllocateLarge(std::size_t bytes) {
    const std::size_t total = bytes + sizeof(Chunk);
    if (!Reserve(total)) {
        return Fail();
    }
    Chunk* chunk = TakeKept(total);
    if (chunk != nullptr) {
        std::memset(chunk, 0, total);
    } else {
        chunk = static_cast<Chunk*>(std::calloc(1, total));
    }
    if (chunk == nullptr) {
        reserved -= total;
        return Fail();
    }
    chunk->bytes = total;
    chunk->previous = nullptr;
    chunk->next = chunks;
    if (chunks != nullptr) {
        chunks->previous = chunk;
    }
    chunks = chunk;
    return chunk + 1;
}

void* RunHeap::AllocateSmall(std::size_t bytes) {
    FreeBlock*& freeList = freeLists[bytes / kAlignment];
    if (freeList != nullptr) {
        FreeBlock* block = freeList;
        freeList = block->next;
        std::memset(block, 0, bytes);
        return block;
    }
    if (static_cast<std::size_t>(chunkEnd - cursor) < bytes) {
        auto* chunk = static_cast<char*>(AllocateLarge(kChunkBytes));
        if (chunk == nullptr) {
            return nullptr;
        }
        cursor = chunk;
        chunkEnd = chunk + kChunkBytes;
    }
    void* block = cursor;
    cursor += bytes;
    return block;
}

void RunHeap::Free(void* block, std::size_t count, std::size_t size) {
    if (block == nullptr) {
        ShowModelMessage(PEBBLE_TR_NOOP("ModelMessage", "MOSSFree Heap Error"),
                         PEBBLE_TR_NOOP("ModelMessage", "Heap Error"));
        return;
    }
    std::size_t bytes = count * size;
    if (bytes == 0) {
        bytes = 1;
    }
    bytes = (bytes + kAlignment - 1) / kAlignment * kAlignment;
    if (bytes <= kLargeBytes) {
        auto* freeBlock = static_cast<FreeBlock*>(block);
        freeBlock->next = freeLists[bytes / kAlignment];
        freeLists[bytes / kAlignment] = freeBlock;
        return;
    }
    Chunk* chunk = static_cast<Chunk*>(block) - 1;
    if (chunk->previous != nullptr) {
        chunk->previous->next = chunk->next;
    } else {
        chunks = chunk->next;
    }
    if (chunk->next != nullptr) {
        chunk->next->previous = chunk->previous;
    }
    reserved -= chunk->bytes;
    Keep(chunk);
}
