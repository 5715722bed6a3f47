// A thread that runs jobs for its owner, one after another in the order
// handed over, so that the owner goes on with its own work meanwhile.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace brisvane {

// The thread and the jobs handed over to it. The thread is started with the
// first job, so that an owner that hands over none never starts one. What a
// job works on is its own from the moment it is handed over until the owner
// sees it finished (JobsFinished, AwaitFirstJobs). A job must not throw (it keeps
// its failure for the owner to find). Going out of scope lets every job
// handed over finish, then stops the thread.
struct WorkerThread {
  std::thread thread;
  std::mutex mutex;
  std::condition_variable changed;
  // Guarded by `mutex`:
  std::deque<std::function<void()>> jobs;  // handed over, not yet started
  bool running = false;    // a job is being run
  uint64_t finished = 0;   // the jobs run so far
  bool stopping = false;   // the thread is to end once every job is run

  WorkerThread() = default;
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;
  ~WorkerThread();
};

// The processors this process may run on (its affinity), at least 1.
unsigned ProcessorsAvailable();

// Starts the worker's thread; throws what std::thread throws when the
// system has no thread to give (std::system_error) or no memory for one.
void StartThread(WorkerThread& worker);

// Hands `job` over, after waiting until fewer than `mostWaiting` jobs
// handed over before are still to be run or running, and returns at once.
// The thread is started by `startThread` with the first job; when it cannot
// be started, the job is run here before StartJob returns (and the next
// job tries again), so that an owner goes on without the thread, doing the
// same work in the same order.
void StartJob(WorkerThread& worker, std::function<void()> job, size_t mostWaiting = 1,
              void (*startThread)(WorkerThread&) = StartThread);

// The number of jobs run to their end so far (the first N handed over).
uint64_t JobsFinished(WorkerThread& worker);

// Waits until the first `count` jobs handed over are run.
void AwaitFirstJobs(WorkerThread& worker, uint64_t count);

// Waits until every job handed over is run.
void AwaitAllJobs(WorkerThread& worker);

}  // namespace brisvane
