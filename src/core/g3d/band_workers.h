#pragma once
// A few threads kept by a rendering context to draw a large frame in bands of rows. The
// calling thread works too; Run returns when every band is done, so the buffers are never
// touched by a worker between two calls.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace r3d {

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

private:
    void WorkerLoop();
    void TakeBands();

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    const std::function<void(int)>* job_ = nullptr;
    int bands_ = 0;
    int nextBand_ = 0;
    int busy_ = 0;
    std::uint64_t generation_ = 0;
    bool stopping_ = false;
};

} // namespace r3d
