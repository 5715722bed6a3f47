/*
 * Drives a worker with real jobs and checks what an owner relies on: their order, the limit on
 * jobs out, their completion at scope end, and the same outcome without a thread. The jobs' plain
 * variables are read after a wait or the worker's destruction, whose lock or join makes the jobs'
 * writes visible.
 */
#include "base/worker_thread.h"

#include <sched.h>

#include <atomic>
#include <chrono>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace brisvane {
namespace {

TEST(WorkerThread, RunsTheJobsInTheOrderHandedOver) {
  std::vector<int> done;
  {
    WorkerThread worker;
    for (int i = 0; i < 50; ++i) StartJob(worker, [&done, i] { done.push_back(i); }, 8);
    AwaitAllJobs(worker);
    EXPECT_EQ(JobsFinished(worker), 50u);
    ASSERT_EQ(done.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(done[size_t(i)], i);
  }
}

TEST(WorkerThread, HandingOverWaitsWhileTheMostAreOut) {
  WorkerThread worker;
  std::atomic<bool> release{false};
  std::atomic<int> started{0};
  auto job = [&] {
    ++started;
    while (!release) std::this_thread::yield();
  };
  StartJob(worker, job, 2);
  StartJob(worker, job, 2);  // one runs, one waits: two out
  std::atomic<bool> thirdHanded{false};
  std::thread third([&] {
    StartJob(worker, [] {}, 2);
    thirdHanded = true;
  });
  // Gives a hand-over that failed to wait the time to show itself. Two jobs stay out until
  // `release`, so a slow machine cannot make this check fail.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(thirdHanded);
  release = true;
  third.join();
  EXPECT_TRUE(thirdHanded);
  // The worker, declared first, is destroyed last; this wait ensures that no job still uses the
  // atomics when they go.
  AwaitFirstJobs(worker, 3);
  EXPECT_EQ(started, 2);
  EXPECT_EQ(JobsFinished(worker), 3u);
}

TEST(WorkerThread, GoingOutOfScopeRunsEveryJobHandedOver) {
  std::atomic<int> runs{0};
  {
    WorkerThread worker;
    // Five jobs stay below the limit of 10, so no hand-over waits, and the sleeps leave jobs
    // queued when the scope ends.
    for (int i = 0; i < 5; ++i) {
      StartJob(
          worker,
          [&runs] {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            ++runs;
          },
          10);
    }
  }
  EXPECT_EQ(runs, 5);
}

TEST(WorkerThread, ProcessorsAreThoseOfTheAffinity) {
  cpu_set_t saved;
  ASSERT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
  EXPECT_EQ(ProcessorsAvailable(), unsigned(CPU_COUNT(&saved)));
  cpu_set_t one;
  CPU_ZERO(&one);
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    // One processor out of the saved mask, as the system refuses a mask without a permitted one.
    if (CPU_ISSET(cpu, &saved)) {
      CPU_SET(cpu, &one);
      break;
    }
  }
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  EXPECT_EQ(ProcessorsAvailable(), 1u);
  sched_setaffinity(0, sizeof saved, &saved);
}

TEST(WorkerThread, WithoutJobsNoThreadIsStarted) {
  WorkerThread worker;
  AwaitAllJobs(worker);
  EXPECT_FALSE(worker.thread.joinable());
  EXPECT_EQ(JobsFinished(worker), 0u);
}

// A system that has no thread to give; and one that has none until two
// jobs have been run without it.
void RefusedStart(WorkerThread&) {
  throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
}
void StartOnThirdAttempt(WorkerThread& worker) {
  // Read without the mutex: StartJob calls this after releasing it, and only while no thread
  // exists. StartJob catches std::exception, so bad_alloc is handled like system_error.
  if (worker.finished < 2) throw std::bad_alloc();
  StartThread(worker);
}

TEST(WorkerThread, WithoutAThreadTheJobsRunInOrderBeforeTheHandOverReturns) {
  std::vector<int> done;
  const std::thread::id caller = std::this_thread::get_id();
  bool allHere = true;
  {
    WorkerThread worker;
    for (int i = 0; i < 5; ++i) {
      StartJob(
          worker,
          [&, i] {
            done.push_back(i);
            allHere = allHere && std::this_thread::get_id() == caller;
          },
          1, RefusedStart);
      // Run before StartJob returned: the owner may take its outcome at once.
      EXPECT_EQ(JobsFinished(worker), uint64_t(i + 1));
    }
    AwaitAllJobs(worker);
    EXPECT_FALSE(worker.thread.joinable());
  }
  EXPECT_TRUE(allHere);
  EXPECT_EQ(done, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(WorkerThread, AThreadThatCanBeHadLaterIsStartedThen) {
  std::vector<int> done;
  WorkerThread worker;
  // Jobs 0 and 1 run on the caller, making `finished` 2; job 2 then starts the thread, which runs
  // jobs 2 to 5.
  for (int i = 0; i < 6; ++i) StartJob(worker, [&done, i] { done.push_back(i); }, 4, StartOnThirdAttempt);
  AwaitAllJobs(worker);
  EXPECT_TRUE(worker.thread.joinable());
  EXPECT_EQ(JobsFinished(worker), 6u);
  EXPECT_EQ(done, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

}  // namespace
}  // namespace brisvane
