/*
 * Hands numbered jobs to a work crew or, with one thread, keeps them until Wait runs them in order
 * on the caller.
 */
#include "core/model/mesh_crew.h"

#include "core/model/polygonizer_threads.h"

#include <utility>

namespace {

// Below this many items a mesh is made on the calling thread: starting threads would cost
// more than they save.
constexpr std::size_t kItemsWorthThreads = 4 * kMeshChunk;

} // namespace

MeshCrew::MeshCrew(int threads) {
    if (threads > 1) {
        crew = std::make_unique<WorkCrew>(threads);
    }
}

int MeshCrew::ThreadsFor(std::size_t items) {
    return items < kItemsWorthThreads ? 1 : PolygonizerThreads();
}

void MeshCrew::ForChunks(std::size_t count, std::size_t chunk,
                         const std::function<void(std::size_t, std::size_t, std::size_t)>& job) {
    const std::size_t chunks = Chunks(count, chunk);
    // Captures by reference, which holds because ForChunks waits before it returns. 40000 items in
    // chunks of 16384 make 3 chunks, the last covering 32768 to 39999.
    const auto one = [&](std::size_t c) {
        const std::size_t first = c * chunk;
        job(c, first, first + chunk < count ? first + chunk : count);
    };
    Start(chunks, one);
    Wait();
}

void MeshCrew::Start(std::size_t jobs, const std::function<void(std::size_t)>& job) {
    if (crew) {
        crew->Start(static_cast<int>(jobs), [job](int n) { job(static_cast<std::size_t>(n)); });
    } else {
        // Only one batch is held, so each Start needs its Wait before the next Start.
        pending = job;
        pendingJobs = jobs;
    }
}

void MeshCrew::Wait() {
    if (crew) {
        crew->Wait();
        return;
    }
    for (std::size_t n = 0; n < pendingJobs; ++n) {
        pending(n);
    }
    pending = nullptr;
    pendingJobs = 0;
}
