/*
 * Shares numbered jobs between a few threads and the caller through one atomic word, the ticket.
 * Start sets the job and publishes a new run in the ticket; Loop, on each thread, notices the new
 * run number and calls TakeJobs. Wait has the caller take jobs too, then waits until the count of
 * finished jobs reaches the run's total.
 */
#include "core/model/work_crew.h"

#include <chrono>
#include <exception>
#include <utility>

namespace {

// Run 3 with 5 jobs, 2 of them taken, is 3 << 48 | 5 << 24 | 2.
constexpr int kRunShift = 48;
constexpr int kJobsShift = 24;
constexpr std::uint64_t kField = (std::uint64_t{1} << 24) - 1;
constexpr int kMostJobs = static_cast<int>(kField);
// How long an idle thread looks for the next run before it sleeps.
constexpr std::chrono::microseconds kLookFor{50};

std::uint64_t RunOf(std::uint64_t ticket) {
    return ticket >> kRunShift;
}
int JobsOf(std::uint64_t ticket) {
    return static_cast<int>(ticket >> kJobsShift & kField);
}
int NextOf(std::uint64_t ticket) {
    return static_cast<int>(ticket & kField);
}

void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

// Waits until value is no longer seen in word, looking for a short while before sleeping.
template <typename T> T AwaitChange(const std::atomic<T>& word, T seen) {
    const auto until = std::chrono::steady_clock::now() + kLookFor;
    for (int n = 1;; ++n) {
        const T now = word.load(std::memory_order_acquire);
        if (now != seen) {
            return now;
        }
        // The clock is read once in 64 looks. wait compares the word with seen before it blocks,
        // so a change made since the load is not slept through.
        if (n % 64 == 0 && std::chrono::steady_clock::now() > until) {
            word.wait(seen, std::memory_order_acquire);
        } else {
            Pause();
        }
    }
}

} // namespace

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
    // Set before the run number moves, so a thread that wakes for the new number finds it set. The
    // join must happen here: threads_ is declared first and would be destroyed last, after the
    // atomics its threads still read.
    stopping_.store(true, std::memory_order_release);
    ticket_.fetch_add(std::uint64_t{1} << kRunShift, std::memory_order_acq_rel);
    ticket_.notify_all();
    threads_.clear(); // joins
}

void WorkCrew::Run(int jobs, std::function<void(int)> job) {
    Start(jobs, std::move(job));
    Wait();
}

void WorkCrew::Start(int jobs, std::function<void(int)> job) {
    jobs_ = jobs;
    job_ = std::move(job);
    if (jobs > kMostJobs || threads_.empty()) {
        return; // Wait does them all
    }
    // The job and the zeroed count must be in place before the ticket's release store, since a
    // thread that sees the new run may call job_ at once.
    done_.store(0, std::memory_order_relaxed);
    run_ = (run_ + 1) & 0xFFFF;
    ticket_.store(run_ << kRunShift | static_cast<std::uint64_t>(jobs) << kJobsShift,
                  std::memory_order_release);
    ticket_.notify_all();
}

void WorkCrew::Wait() {
    if (jobs_ > kMostJobs || threads_.empty()) {
        for (int n = 0; n < jobs_; ++n) {
            job_(n);
        }
    } else if (jobs_ > 0) {
        TakeJobs(ticket_.load(std::memory_order_acquire));
        for (int done = done_.load(std::memory_order_acquire); done != jobs_;) {
            done = AwaitChange(done_, done);
        }
    }
    jobs_ = 0;
    job_ = nullptr;
}

void WorkCrew::TakeJobs(std::uint64_t ticket) {
    const std::uint64_t run = RunOf(ticket);
    while (RunOf(ticket) == run && NextOf(ticket) < JobsOf(ticket)) {
        // Success leaves ticket at the old word, so NextOf(ticket) is the job just claimed.
        if (!ticket_.compare_exchange_weak(ticket, ticket + 1, std::memory_order_acq_rel,
                                           std::memory_order_acquire)) {
            continue; // ticket now holds the word as it is
        }
        // The run cannot end before this job is done, so job_ stays as it is meanwhile.
        const int jobs = JobsOf(ticket);
        job_(NextOf(ticket));
        if (done_.fetch_add(1, std::memory_order_acq_rel) + 1 == jobs) {
            done_.notify_all();
        }
        ticket = ticket_.load(std::memory_order_acquire);
    }
}

void WorkCrew::Loop() {
    std::uint64_t seen = ticket_.load(std::memory_order_acquire);
    for (;;) {
        std::uint64_t ticket = seen;
        // A taken job changes the word too, so only a new run number ends this loop. A thread that
        // first read the ticket after a run began sits that run out.
        while (RunOf(ticket) == RunOf(seen) && !stopping_.load(std::memory_order_acquire)) {
            ticket = AwaitChange(ticket_, ticket);
        }
        if (stopping_.load(std::memory_order_acquire)) {
            return;
        }
        seen = ticket;
        TakeJobs(ticket);
    }
}
