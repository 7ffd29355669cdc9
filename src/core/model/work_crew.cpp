#include "core/model/work_crew.h"

#include <exception>
#include <utility>

WorkCrew::WorkCrew(int threads) {
    for (int n = 1; n < threads; ++n) {
        try {
            threads_.emplace_back([this] { Loop(); });
        } catch (const std::exception&) {
            break; // the threads that started are enough
        }
    }
}

WorkCrew::~WorkCrew() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    threads_.clear(); // joins
}

void WorkCrew::Run(int jobs, std::function<void(int)> job) {
    Start(jobs, std::move(job));
    Wait();
}

void WorkCrew::Start(int jobs, std::function<void(int)> job) {
    std::lock_guard<std::mutex> lock(mutex_);
    job_ = std::move(job);
    jobs_ = jobs;
    nextJob_ = 0;
    doneJobs_ = 0;
    ++generation_;
    if (!threads_.empty()) {
        wake_.notify_all();
    }
}

void WorkCrew::Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    TakeJobs(lock);
    finished_.wait(lock, [this] { return doneJobs_ == jobs_; });
    job_ = nullptr;
}

void WorkCrew::TakeJobs(std::unique_lock<std::mutex>& lock) {
    while (nextJob_ < jobs_) {
        const int n = nextJob_++;
        // job_ stays as it is until every job of the run is done.
        const std::function<void(int)>& job = job_;
        lock.unlock();
        job(n);
        lock.lock();
        if (++doneJobs_ == jobs_) {
            finished_.notify_one();
        }
    }
}

void WorkCrew::Loop() {
    std::uint64_t seen = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
        if (stopping_) {
            return;
        }
        seen = generation_;
        TakeJobs(lock);
    }
}
