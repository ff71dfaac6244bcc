#include "util/ParallelJobs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <vector>

#include <sched.h>

using namespace tavelin;

TEST(RunJobs, EveryJobRunsOnceOnAnyThreadCount) {
    for (int threads : {1, 2, 5, 0}) {
        std::vector<std::atomic<int>> runs(40);
        RunJobs(runs.size(), threads, [&](std::size_t k) { ++runs[k]; });
        for (std::size_t k = 0; k < runs.size(); ++k) {
            EXPECT_EQ(runs[k].load(), 1) << "job " << k << ", " << threads << " threads";
        }
    }
    RunJobs(0, 4, [](std::size_t) { FAIL() << "no job to run"; });
}

// A later job may fail first; the failure reported is the one earliest in the jobs' order.
TEST(RunJobs, TheEarliestFailingJobIsReported) {
    for (int threads : {1, 2, 4}) {
        try {
            RunJobs(10, threads, [](std::size_t k) {
                if (k == 2) {
                    // With several threads the pause lets job 3 or 7 throw first, so reporting by
                    // time of failure would give "later".
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    throw std::runtime_error("two");
                }
                if (k == 3 || k == 7) {
                    throw std::runtime_error("later");
                }
            });
            ADD_FAILURE() << "no error with " << threads << " threads";
        } catch (const TavelinError& e) {
            EXPECT_STREQ(e.what(), "two") << threads << " threads";
        }
    }
}

TEST(RunJobs, NoJobStartsOnceStopped) {
    std::atomic<int> runs{0};
    // One thread makes the count exact: the predicate turns true after the third job, so the other
    // seven don't start.
    RunJobs(
        10, 1, [&](std::size_t) { ++runs; }, [&] { return runs.load() == 3; });
    EXPECT_EQ(runs.load(), 3);
}

// A process confined to some cores (taskset, a cpuset) runs as many threads as it has
// cores by default, not one per core of the machine.
TEST(RunJobs, ByDefaultRunsOneThreadPerCoreTheProcessMayUse) {
    cpu_set_t all;
    ASSERT_EQ(::sched_getaffinity(0, sizeof all, &all), 0);
    int first = 0;
    while (!CPU_ISSET(first, &all)) {
        ++first;
    }
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
    std::mutex lock;
    std::set<std::thread::id> threads;
    RunJobs(64, 0, [&](std::size_t) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::lock_guard held(lock);
        threads.insert(std::this_thread::get_id());
    });
    ::sched_setaffinity(0, sizeof all, &all);
    EXPECT_EQ(threads.size(), 1u);
}
