#include "base/worker_thread.h"

#include <sched.h>

#include <exception>
#include <utility>

namespace brisvane {
namespace {

// The thread: the jobs handed over are run in order, and the owner told
// as each finishes.
void RunJobs(WorkerThread& worker) {
  std::unique_lock<std::mutex> lock(worker.mutex);
  for (;;) {
    worker.changed.wait(lock, [&] { return !worker.jobs.empty() || worker.stopping; });
    if (worker.jobs.empty()) return;  // stopping, with every job run
    std::function<void()> job = std::move(worker.jobs.front());
    worker.jobs.pop_front();
    // Set under the same lock as the pop, so that Unfinished counts the job without a gap.
    worker.running = true;
    // The job runs unlocked, so the owner can hand over more meanwhile.
    lock.unlock();
    job();
    lock.lock();
    worker.running = false;
    ++worker.finished;
    worker.changed.notify_all();
  }
}

// The jobs handed over and not yet run to their end.
size_t Unfinished(const WorkerThread& worker) {
  return worker.jobs.size() + (worker.running ? 1 : 0);
}

}  // namespace

unsigned ProcessorsAvailable() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return unsigned(count);
  }
  // Reached when the affinity call fails; hardware_concurrency may itself give 0.
  const unsigned online = std::thread::hardware_concurrency();
  return online > 0 ? online : 1;
}

WorkerThread::~WorkerThread() {
  if (!thread.joinable()) return;
  {
    // Under the mutex, so the change cannot fall between the thread's test and its sleep and be
    // missed.
    std::lock_guard<std::mutex> lock(mutex);
    stopping = true;
  }
  changed.notify_all();
  thread.join();
}

void StartThread(WorkerThread& worker) { worker.thread = std::thread(RunJobs, std::ref(worker)); }

void StartJob(WorkerThread& worker, std::function<void()> job, size_t mostWaiting,
              void (*startThread)(WorkerThread&)) {
  {
    std::unique_lock<std::mutex> lock(worker.mutex);
    worker.changed.wait(lock, [&] { return Unfinished(worker) < mostWaiting; });
    worker.jobs.push_back(std::move(job));
  }
  if (!worker.thread.joinable()) {
    try {
      startThread(worker);
    } catch (const std::exception&) {
      // No thread: the job (the only one waiting, as every earlier one was
      // run the same way) is run here.
      std::unique_lock<std::mutex> lock(worker.mutex);
      while (!worker.jobs.empty()) {
        std::function<void()> waiting = std::move(worker.jobs.front());
        worker.jobs.pop_front();
        lock.unlock();
        waiting();
        lock.lock();
        ++worker.finished;
      }
      return;
    }
  }
  worker.changed.notify_all();
}

uint64_t JobsFinished(WorkerThread& worker) {
  std::lock_guard<std::mutex> lock(worker.mutex);
  return worker.finished;
}

void AwaitFirstJobs(WorkerThread& worker, uint64_t count) {
  std::unique_lock<std::mutex> lock(worker.mutex);
  worker.changed.wait(lock, [&] { return worker.finished >= count; });
}

void AwaitAllJobs(WorkerThread& worker) {
  std::unique_lock<std::mutex> lock(worker.mutex);
  worker.changed.wait(lock, [&] { return Unfinished(worker) == 0; });
}

}  // namespace brisvane
