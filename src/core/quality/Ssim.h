#pragma once

#include <cstdint>

namespace tavelin {

// The structural similarity index of Wang, Bovik, Sheikh and Simoncelli (2004) between
// two 8-bit planes of one size: the mean, over every position of an 8 × 8 window moved
// one sample at a time, of
//   (2 μx μy + C1)(2 σxy + C2) / ((μx² + μy² + C1)(σx² + σy² + C2))
// with C1 = (0.01 · 255)², C2 = (0.03 · 255)², and the unbiased (N − 1) variances and
// covariance of the window's N samples. A plane narrower or lower than the window uses
// its whole width or height there.
class Ssim {
public:
    static constexpr int Window = 8;
    static constexpr double C1 = (0.01 * 255) * (0.01 * 255);
    static constexpr double C2 = (0.03 * 255) * (0.03 * 255);

    // Planes of width × height samples, rows stride bytes apart.
    static double Mean(const std::uint8_t* a, const std::uint8_t* b, int width, int height,
                       int stride);
    // One window's index from its sums over n samples: Σx, Σy, Σx², Σy², Σxy.
    static double OfSums(std::int64_t n, std::int64_t sx, std::int64_t sy, std::int64_t sxx,
                         std::int64_t syy, std::int64_t sxy);
};

} // namespace tavelin
