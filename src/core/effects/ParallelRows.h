#pragma once

#include <algorithm>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

#include "util/CoreCount.h"

namespace tavelin {

// Runs work(firstRow, endRow) over bands of rows, one band per core, for operations
// whose result does not depend on the order of the rows. Small pictures stay on the
// calling thread. An exception from any band (out of memory) reaches the caller once
// every band has ended.
template <class Work> void forRowBands(int height, std::size_t pixels, const Work& work) {
    constexpr std::size_t minPixelsPerBand = 1 << 16;
    const int cores = std::clamp(UsableCores(), 1, 16);
    const int bands = static_cast<int>(std::min<std::size_t>(
        {static_cast<std::size_t>(cores), static_cast<std::size_t>(std::max(height, 1)),
         std::max<std::size_t>(pixels / minPixelsPerBand, 1)}));
    if (bands <= 1) {
        work(0, height);
        return;
    }
    const auto bandStart = [&](int band) {
        return static_cast<int>(static_cast<long long>(height) * band / bands);
    };
    std::vector<std::exception_ptr> failures(static_cast<std::size_t>(bands));
    const auto runBand = [&](int band) {
        try {
            work(bandStart(band), bandStart(band + 1));
        } catch (...) {
            failures[static_cast<std::size_t>(band)] = std::current_exception();
        }
    };
    std::vector<std::thread> helpers;
    helpers.reserve(static_cast<std::size_t>(bands - 1));
    try {
        for (int band = 1; band < bands; ++band) {
            helpers.emplace_back(runBand, band);
        }
    } catch (...) {
        // No thread to spare: finish the remaining bands here.
        for (int band = static_cast<int>(helpers.size()) + 1; band < bands; ++band) {
            runBand(band);
        }
    }
    runBand(0);
    for (std::thread& t : helpers) {
        t.join();
    }
    for (const std::exception_ptr& failure : failures) {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
}

} // namespace tavelin
