/*
 * Keeps threads asleep on a condition variable and wakes them together for one task at a time.
 * Start publishes the task under the mutex and raises a generation number; each worker runs the
 * task once and lowers the busy count, which Wait watches. Run adds a shared band counter that the
 * caller and the workers both draw from. Each Start needs its Wait before the next, since the task
 * pointer and the count are reused.
 */
#include "band_workers.h"

#include <algorithm>

#include <system_error>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace r3d {

int ProcessorsAllowed() {
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        return std::max(1, CPU_COUNT(&set));
    }
#endif
    // hardware_concurrency may return 0 when the number is unknown.
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

BandWorkers::BandWorkers(int threads) : takeBands_([this] { TakeBands(); }) {
    // Counts from 1 for the caller's own thread: 4 threads start 3 workers.
    for (int i = 1; i < threads; ++i) {
        try {
            workers_.emplace_back([this] { WorkerLoop(); });
        } catch (const std::system_error&) {
            break; // the threads that started are enough
        }
    }
}

BandWorkers::~BandWorkers() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& worker : workers_) {
        worker.join();
    }
}

void BandWorkers::Start(const std::function<void()>& task) {
    if (workers_.empty()) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        task_ = &task;
        // Counted here, not as workers wake, so Wait cannot return before a slow one has begun.
        busy_ = static_cast<int>(workers_.size());
        ++generation_;
    }
    wake_.notify_all();
}

void BandWorkers::Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    finished_.wait(lock, [this] { return busy_ == 0; });
    task_ = nullptr;
}

void BandWorkers::Run(int bands, const std::function<void(int)>& job) {
    if (workers_.empty() || bands <= 1) {
        for (int band = 0; band < bands; ++band) {
            job(band);
        }
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        job_ = &job;
        bands_ = bands;
        nextBand_ = 0;
    }
    Start(takeBands_);
    TakeBands();
    // Workers read job_ without the lock, so it is cleared only after this.
    Wait();
    job_ = nullptr;
}

// Bands are handed out one at a time, so a thread whose bands are empty takes more.
void BandWorkers::TakeBands() {
    for (;;) {
        int band;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (nextBand_ >= bands_) {
                return;
            }
            band = nextBand_++;
        }
        (*job_)(band);
    }
}

void BandWorkers::WorkerLoop() {
    std::uint64_t seen = 0;
    for (;;) {
        const std::function<void()>* task;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // The generation keeps a worker from running the same task twice, and lets one that
            // was not yet waiting at the notify still find it.
            wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
            if (stopping_) {
                return;
            }
            seen = generation_;
            task = task_;
        }
        (*task)();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            --busy_;
        }
        finished_.notify_one();
    }
}

} // namespace r3d
