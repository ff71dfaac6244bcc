/*
 * Checks RunJobs over several thread counts: each index runs exactly once, the error that comes
 * out belongs to the lowest failing index, and a stop predicate keeps further jobs from starting.
 * The run counters are atomic because jobs may run on several threads at once.
 */
#include "util/ParallelJobs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <vector>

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
