#pragma once
// A few threads kept by a rendering context to draw a large frame in bands of rows. Either
// the caller hands out a set number of bands and works too (Run), or the workers run a
// task of their own while the caller goes on (Start, then Wait); either way the buffers
// are never touched by a worker once Run or Wait has returned.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace r3d {

// The processors this process may run on (its CPU affinity, which taskset narrows); at
// least 1.
int ProcessorsAllowed();

class BandWorkers {
public:
    // threads counts the caller; fewer may start when the system refuses more.
    explicit BandWorkers(int threads);
    // Stops and joins every worker.
    ~BandWorkers();
    BandWorkers(const BandWorkers&) = delete;
    BandWorkers& operator=(const BandWorkers&) = delete;

    // The threads that take part in a run, the caller included.
    int Threads() const { return static_cast<int>(workers_.size()) + 1; }
    // Calls job(band) once for each band in 0..bands-1, spread over the threads.
    void Run(int bands, const std::function<void(int)>& job);
    // Every worker calls task() once, while the caller goes on; task must outlive the
    // matching Wait. Nothing happens without workers.
    void Start(const std::function<void()>& task);
    // Returns when every worker has returned from the task of the last Start.
    void Wait();

private:
    void WorkerLoop();
    void TakeBands();

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    const std::function<void()>* task_ = nullptr;
    std::function<void()> takeBands_;
    const std::function<void(int)>* job_ = nullptr;
    int bands_ = 0;
    int nextBand_ = 0;
    int busy_ = 0;
    std::uint64_t generation_ = 0;
    bool stopping_ = false;
};

} // namespace r3d
