/*
 * Runs a job over numbered bands on a fixed set of threads plus the caller. Run publishes the job
 * under the mutex, raises the generation number and wakes the workers; they and the caller then
 * draw band numbers from one shared counter until it runs out. Each worker reports once per
 * generation, and Run returns after the last report. One Run must end before the next begins, and
 * a job must not call Run on the same object, because the job pointer and counters hold a single
 * run.
 */
#include "band_workers.h"

#include <system_error>

namespace r3d {

BandWorkers::BandWorkers(int threads) {
    // Counting starts at 1 because the caller is one of the threads: 4 gives three workers, while
    // 1 or less gives none and Run does all the work itself.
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
        // Setting the flag under the mutex closes the gap between a worker's test of its wait
        // condition and its going to sleep; otherwise the wake-up could fall in that gap and join
        // would wait forever.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& worker : workers_) {
        worker.join();
    }
}

void BandWorkers::Run(int bands, const std::function<void(int)>& job) {
    // With no workers, or at most one band, the caller runs the bands in ascending order without
    // locking. A count of zero or less calls nothing.
    if (workers_.empty() || bands <= 1) {
        for (int band = 0; band < bands; ++band) {
            job(band);
        }
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Only the address is kept, which is enough because Run does not return normally until
        // every worker has finished with the job.
        job_ = &job;
        bands_ = bands;
        nextBand_ = 0;
        // Counts workers, not bands. Even a worker that finds no band left must report, so none
        // can still be inside this run when the next one resets the counters. With three workers
        // and two bands, all three reports are still awaited.
        busy_ = static_cast<int>(workers_.size());
        ++generation_;
    }
    wake_.notify_all();
    TakeBands();
    std::unique_lock<std::mutex> lock(mutex_);
    // The caller running out of bands only means that all have been handed out; workers may still
    // be drawing theirs.
    finished_.wait(lock, [this] { return busy_ == 0; });
    job_ = nullptr;
}

// Bands are handed out one at a time, so a thread whose bands are empty takes more.
void BandWorkers::TakeBands() {
    for (;;) {
        int band;
        {
            // The lock covers just the choice of a band, and the job runs outside it so that bands
            // can overlap in time. Reading job_ unlocked is sound because it stays unchanged until
            // every worker has reported.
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
    // Matches the initial generation_, so a worker that first gets the mutex after a run was
    // posted sees 1 against 0 and joins in instead of sleeping through it.
    std::uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // The condition is tested before sleeping and after each wake-up, so an early
            // notification is not lost and a spurious one starts no work.
            wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
            if (stopping_) {
                return;
            }
            seen = generation_;
        }
        TakeBands();
        {
            // The decrement shares the mutex with Run's wait, which also makes the worker's writes
            // visible to the caller once it sees zero.
            std::lock_guard<std::mutex> lock(mutex_);
            --busy_;
        }
        // Waking one thread is enough, since only the caller of Run waits here; it goes back to
        // sleep until the last worker has reported.
        finished_.notify_one();
    }
}

} // namespace r3d
