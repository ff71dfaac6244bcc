/*
 * Compares GaussianSsim with a slow calculation made straight from the definition, and checks what
 * its two results tell apart. An object is built on one original plane and can then be asked about
 * several others through Against, which gives the mean and the worst block. Synthetic planes with
 * fixed seeds serve as pictures, so no fixtures are needed. Planes too small for the 11 × 11
 * window are checked against Ssim instead.
 */
#include "quality/GaussianSsim.h"
#include "quality/Ssim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

using namespace tavelin;

namespace {

using Plane = std::vector<std::uint8_t>;

// Every window written out from the definition: Gaussian weights (σ = 1.5, 11 taps),
// weighted means, population variances and covariance, windows wholly inside the plane.
double Reference(const Plane& a, const Plane& b, int w, int h) {
    // Both sides of the plane must be at least 11, or there is no window and the result is 0 / 0.
    double g[11], sum = 0;
    for (int k = 0; k < 11; ++k) {
        // The middle tap, k = 5, weighs 1 and the outermost ones about 0.004.
        g[k] = std::exp(-0.5 * (k - 5) * (k - 5) / (1.5 * 1.5));
        sum += g[k];
    }
    double total = 0;
    int windows = 0;
    for (int top = 0; top + 11 <= h; ++top) {
        for (int left = 0; left + 11 <= w; ++left) {
            double mx = 0, my = 0, xx = 0, yy = 0, xy = 0;
            for (int j = 0; j < 11; ++j) {
                for (int i = 0; i < 11; ++i) {
                    // Dividing by the squared sum makes the 121 weights of a window add up to 1,
                    // so the sums below are means as they stand.
                    const double weight = g[j] * g[i] / (sum * sum);
                    const double x = a[(top + j) * w + left + i], y = b[(top + j) * w + left + i];
                    mx += weight * x;
                    my += weight * y;
                    xx += weight * x * x;
                    yy += weight * y * y;
                    xy += weight * x * y;
                }
            }
            // Variances and covariance come from the means of products, as in xx - mx * mx.
            total += (2 * mx * my + Ssim::C1) * (2 * (xy - mx * my) + Ssim::C2) /
                     ((mx * mx + my * my + Ssim::C1) * (xx - mx * mx + yy - my * my + Ssim::C2));
            ++windows;
        }
    }
    return total / windows;
}

// A smooth picture under strong grain.
Plane Grainy(int w, int h, unsigned seed) {
    std::mt19937 random(seed);
    std::normal_distribution<double> grain(0.0, 18.0);
    Plane p(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double v = 128 + 60 * std::sin(x / 19.0) * std::cos(y / 13.0) + grain(random);
            // Clamped before the cast, since grain can push a value out of 0 to 255 and it would
            // wrap round.
            p[y * w + x] = static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
        }
    }
    return p;
}

} // namespace

TEST(GaussianSsim, MeanIsTheWindowsOfTheDefinition) {
    const int w = 37, h = 23;
    const Plane a = Grainy(w, h, 3);
    Plane b = Grainy(w, h, 4);
    for (std::size_t k = 0; k < b.size(); ++k) {
        // Three parts of a to one of b keeps the planes related: 100 and 140 give 110.
        b[k] = static_cast<std::uint8_t>((a[k] * 3 + b[k]) / 4);
    }
    const GaussianSsim ssim(a.data(), w, h, w);
    EXPECT_NEAR(ssim.Against(b.data()).mean, Reference(a, b, w, h), 1e-5);
    EXPECT_NEAR(ssim.Against(a.data()).mean, 1.0, 1e-6);
}

// Grain lost evenly lowers every block alike; the same loss of the mean gathered in one
// place (a patch smoothed flat) pulls its block far below the rest.
TEST(GaussianSsim, WorstBlockTellsLocalDamageFromLostGrain) {
    const int w = 192, h = 128;
    const Plane original = Grainy(w, h, 11);
    // Box mean over the half-open rectangle from (x0, y0) to (x1, y1). It reads from the original
    // and not from its own output, so smoothed pixels do not feed into later ones; past the border
    // the edge pixels repeat.
    auto blurred = [&](int x0, int y0, int x1, int y1, int radius) {
        Plane out = original;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                int sum = 0, n = 0;
                for (int dy = -radius; dy <= radius; ++dy) {
                    for (int dx = -radius; dx <= radius; ++dx) {
                        const int xx = std::clamp(x + dx, 0, w - 1),
                                  yy = std::clamp(y + dy, 0, h - 1);
                        sum += original[yy * w + xx];
                        ++n;
                    }
                }
                out[y * w + x] = static_cast<std::uint8_t>((sum + n / 2) / n);
            }
        }
        return out;
    };
    // Lost grain: every pixel a little towards its neighbours' mean.
    Plane grainLost = blurred(0, 0, w, h, 1);
    for (std::size_t k = 0; k < grainLost.size(); ++k) {
        // A quarter of the way to the mean: 100 with neighbours averaging 120 becomes 105.
        grainLost[k] = static_cast<std::uint8_t>((grainLost[k] + 3 * original[k] + 2) / 4);
    }
    const Plane patchLost = blurred(60, 40, 84, 64, 4); // 24 × 24 smoothed flat
    const GaussianSsim ssim(original.data(), w, h, w);
    const GaussianSsim::Pooled even = ssim.Against(grainLost.data());
    const GaussianSsim::Pooled local = ssim.Against(patchLost.data());
    ASSERT_LT(even.mean, 0.99);
    // With a mean of 0.98 the worst block must stay above 0.97.
    EXPECT_LT(1 - even.worstBlock, 1.5 * (1 - even.mean));
    // The mean alone must look good here, or the worst block would tell nothing new. At a mean of
    // 0.99 that block has to fall below 0.94.
    ASSERT_GT(local.mean, 0.95);
    EXPECT_GT(1 - local.worstBlock, 6 * (1 - local.mean));
}

TEST(GaussianSsim, PlanesSmallerThanTheWindowFallBackToSquareWindows) {
    // A width of 9 is enough to rule out the window, although the height of 30 would fit it.
    const Plane a = Grainy(9, 30, 5), b = Grainy(9, 30, 6);
    const GaussianSsim::Pooled pooled = GaussianSsim(a.data(), 9, 30, 9).Against(b.data());
    EXPECT_DOUBLE_EQ(pooled.mean, Ssim::Mean(a.data(), b.data(), 9, 30, 9));
    // Without Gaussian windows there are no separate blocks to rank, so both results are the same
    // number.
    EXPECT_DOUBLE_EQ(pooled.worstBlock, pooled.mean);
}
