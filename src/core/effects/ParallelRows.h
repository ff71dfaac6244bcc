#pragma once

#include <algorithm>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

namespace tavelin {

// Runs work(firstRow, endRow) over bands of rows, one band per core, for operations
// whose result does not depend on the order of the rows. Small pictures stay on the
// calling thread. The work must not throw.
template <class Work> void forRowBands(int height, std::size_t pixels, const Work& work) {
    constexpr std::size_t minPixelsPerBand = 1 << 16;
    const int cores = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 16u));
    const int bands = static_cast<int>(std::min<std::size_t>(
        {static_cast<std::size_t>(cores), static_cast<std::size_t>(std::max(height, 1)),
         std::max<std::size_t>(pixels / minPixelsPerBand, 1)}));
    if (bands <= 1) {
        work(0, height);
        return;
    }
    std::vector<std::thread> helpers;
    helpers.reserve(static_cast<std::size_t>(bands - 1));
    const auto bandStart = [&](int band) {
        return static_cast<int>(static_cast<long long>(height) * band / bands);
    };
    try {
        for (int band = 1; band < bands; ++band) {
            helpers.emplace_back(
                [&work, from = bandStart(band), to = bandStart(band + 1)] { work(from, to); });
        }
    } catch (...) {
        // No thread to spare: finish the remaining bands here.
        for (int band = static_cast<int>(helpers.size()) + 1; band < bands; ++band) {
            work(bandStart(band), bandStart(band + 1));
        }
    }
    work(0, bandStart(1));
    for (std::thread& t : helpers) {
        t.join();
    }
}

} // namespace tavelin
