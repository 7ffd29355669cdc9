#pragma once
// A few threads that share numbered jobs with the calling thread. Start hands the jobs to
// the threads and returns at once, so the caller can go on with other work; Wait has the
// caller take the jobs still left and returns once every job is done. Jobs go one at a time
// to whichever thread asks first, and Wait waits only for jobs that were taken, never for a
// thread to wake: a thread that the system schedules late finds the jobs gone.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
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
    // Takes and does jobs of the current run until none is left.
    void TakeJobs(std::unique_lock<std::mutex>& lock);

    std::vector<std::jthread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    std::function<void(int)> job_;
    int jobs_ = 0;
    int nextJob_ = 0;
    int doneJobs_ = 0;
    std::uint64_t generation_ = 0;
    bool stopping_ = false;
};
