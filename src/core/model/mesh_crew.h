#pragma once
// The threads a mesh file is made with. Work goes out in chunks of a fixed number of items,
// whatever the number of threads, and whatever a chunk adds up is combined chunk by chunk
// in order: a file and its report are then the same bytes on one thread and on many.

#include "core/model/work_crew.h"

#include <cstddef>
#include <functional>
#include <memory>

class MeshCrew {
public:
    // threads counts the caller; 1 does everything on the calling thread.
    explicit MeshCrew(int threads);
    // As many threads as a mesh of items (faces or vertices) is worth: PolygonizerThreads()
    // for a large one, the calling thread alone for a small one.
    static int ThreadsFor(std::size_t items);

    int Threads() const { return crew ? crew->Threads() : 1; }

    // How many chunks of `chunk` items count items make.
    static std::size_t Chunks(std::size_t count, std::size_t chunk) {
        return (count + chunk - 1) / chunk;
    }
    // job(c, first, last) for each chunk c of items first..last-1, spread over the threads.
    void ForChunks(std::size_t count, std::size_t chunk,
                   const std::function<void(std::size_t, std::size_t, std::size_t)>& job);
    // Jobs 0..jobs-1 on the other threads, returning at once (a crew of one does them in
    // Wait); Wait has the caller help and returns when all are done.
    void Start(std::size_t jobs, const std::function<void(std::size_t)>& job);
    void Wait();

private:
    std::unique_ptr<WorkCrew> crew; // none for one thread
    std::function<void(std::size_t)> pending;
    std::size_t pendingJobs = 0;
};

// Items per chunk of the mesh path: large enough that a chunk's work dwarfs handing it out.
constexpr std::size_t kMeshChunk = 16384;
