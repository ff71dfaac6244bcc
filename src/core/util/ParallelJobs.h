#pragma once

#include "util/CoreCount.h"
#include "util/TavelinError.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace tavelin {

// Runs worker on count threads, this one among them, and returns when all are done; when
// the system refuses a thread, the threads there are share the work.
template <class Worker> void RunOnThreads(int count, const Worker& worker) {
    std::vector<std::thread> pool;
    try {
        for (int i = 1; i < count; ++i) {
            pool.emplace_back(worker);
        }
    } catch (const std::system_error&) {
        // No thread to spare: the threads there are share the work.
    }
    worker();
    for (std::thread& t : pool) {
        t.join();
    }
}

// Runs job(k) once for every k below jobs on up to threads threads (0: one a core); no job
// starts after one has thrown or once stop() is true, and the failure with the lowest k is
// thrown again as a TavelinError with its text.
template <class Job, class Stop>
void RunJobs(std::size_t jobs, int threads, const Job& job, const Stop& stop) {
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex lock;
    std::size_t failedJob = jobs;
    std::string failure;
    auto worker = [&] {
        for (;;) {
            const std::size_t k = next.fetch_add(1);
            if (k >= jobs || failed.load() || stop()) {
                return;
            }
            try {
                job(k);
            } catch (const std::exception& e) {
                std::lock_guard held(lock);
                if (k < failedJob) { // the first failure in the order of the jobs
                    failedJob = k;
                    failure = e.what();
                }
                failed = true;
            }
        }
    };
    int count = threads > 0 ? threads : UsableCores();
    count = std::clamp(count, 1, std::max(1, static_cast<int>(jobs)));
    RunOnThreads(count, worker);
    if (failed) {
        throw TavelinError(failure);
    }
}

template <class Job> void RunJobs(std::size_t jobs, int threads, const Job& job) {
    RunJobs(jobs, threads, job, [] { return false; });
}

} // namespace tavelin
