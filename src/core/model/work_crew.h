#pragma once
// A few threads that share numbered jobs with the calling thread. Start hands the jobs to
// the threads and returns at once, so the caller can go on with other work; Wait has the
// caller take the jobs still left and returns once every job is done. Jobs go one at a time
// to whichever thread asks first, and Wait waits only for jobs that were taken, never for a
// thread to wake: a thread that the system schedules late finds the jobs gone.
//
// A walk hands out many short runs of jobs in a row, so a thread that finished one looks
// for the next for a few tens of microseconds before it sleeps; asleep, it takes no time.

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

class WorkCrew {
public:
    // threads counts the caller; fewer may start when the system refuses more.
    explicit WorkCrew(int threads);
    // Stops and joins every thread.
    ~WorkCrew();
    WorkCrew(const WorkCrew&) = delete;
    WorkCrew& operator=(const WorkCrew&) = delete;

    // The threads that take part, the caller included.
    int Threads() const { return static_cast<int>(threads_.size()) + 1; }
    // Calls job(n) once for each n in 0..jobs-1, spread over the threads: Start, then Wait.
    void Run(int jobs, std::function<void(int)> job);
    // Begins the jobs on the other threads (none with a crew of one). A started run must be
    // waited for before the next starts.
    void Start(int jobs, std::function<void(int)> job);
    void Wait();

private:
    void Loop();
    // Takes and does jobs of the run that ticket belongs to until none is left.
    void TakeJobs(std::uint64_t ticket);

    std::vector<std::jthread> threads_;
    std::function<void(int)> job_;
    // The run's number (16 bits), its jobs (24 bits) and the next job to take (24 bits), in
    // one word: a thread takes a job only while the word still names the run it read.
    std::atomic<std::uint64_t> ticket_{0};
    std::atomic<int> done_{0};
    std::atomic<bool> stopping_{false};
    int jobs_ = 0;
    std::uint64_t run_ = 0;
};
