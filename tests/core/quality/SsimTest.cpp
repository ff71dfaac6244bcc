#include "quality/Ssim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

using namespace tavelin;

namespace {

using Plane = std::vector<std::uint8_t>;

// The index written out window by window, straight from its definition: the mean over
// every window position of the luminance, contrast and structure terms, with unbiased
// variances and covariance.
double Reference(const Plane& a, const Plane& b, int w, int h) {
    const int ww = std::min(8, w);
    const int wh = std::min(8, h);
    const double n = ww * wh;
    double total = 0;
    int windows = 0;
    for (int top = 0; top + wh <= h; ++top) {
        for (int left = 0; left + ww <= w; ++left) {
            double mx = 0, my = 0;
            for (int y = top; y < top + wh; ++y) {
                for (int x = left; x < left + ww; ++x) {
                    mx += a[y * w + x];
                    my += b[y * w + x];
                }
            }
            mx /= n;
            my /= n;
            double vx = 0, vy = 0, cxy = 0;
            for (int y = top; y < top + wh; ++y) {
                for (int x = left; x < left + ww; ++x) {
                    const double dx = a[y * w + x] - mx;
                    const double dy = b[y * w + x] - my;
                    vx += dx * dx;
                    vy += dy * dy;
                    cxy += dx * dy;
                }
            }
            if (n > 1) {
                vx /= n - 1;
                vy /= n - 1;
                cxy /= n - 1;
            }
            total += (2 * mx * my + Ssim::C1) * (2 * cxy + Ssim::C2) /
                     ((mx * mx + my * my + Ssim::C1) * (vx + vy + Ssim::C2));
            ++windows;
        }
    }
    return total / windows;
}

Plane Noise(int w, int h, unsigned seed) {
    std::mt19937 random(seed);
    Plane p(static_cast<std::size_t>(w) * h);
    for (auto& v : p) {
        v = static_cast<std::uint8_t>(random() & 255);
    }
    return p;
}

// Smooth picture plus a little noise of its own: a close but not equal partner.
Plane Distorted(const Plane& p, int amplitude, unsigned seed) {
    std::mt19937 random(seed);
    Plane out = p;
    for (auto& v : out) {
        const int d = static_cast<int>(random() % (2 * amplitude + 1)) - amplitude;
        v = static_cast<std::uint8_t>(std::clamp(v + d, 0, 255));
    }
    return out;
}

Plane Filled(int w, int h, int (*value)(int x, int y)) {
    Plane p(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            p[y * w + x] = static_cast<std::uint8_t>(value(x, y));
        }
    }
    return p;
}

double Mean(const Plane& a, const Plane& b, int w, int h) {
    return Ssim::Mean(a.data(), b.data(), w, h, w);
}

} // namespace

TEST(Ssim, IdenticalPicturesGiveOne) {
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{1, 1}, {5, 3}, {64, 40}}) {
        const Plane p = Noise(w, h, 7);
        EXPECT_DOUBLE_EQ(Mean(p, p, w, h), 1.0) << w << "x" << h;
    }
}

// Pictures whose every window has the same statistics, so the mean is one window's
// value, written out from the formula: a flat picture has only the luminance term, a
// 1-pixel checkerboard of two levels has 32 of each in every 8 × 8 window.
TEST(Ssim, KnownPairsGiveTheirClosedFormValues) {
    auto luminance = [](double a, double b) {
        return (2 * a * b + Ssim::C1) / (a * a + b * b + Ssim::C1);
    };
    // Checkerboards of levels (a0, a1) and (b0, b1), in phase: unbiased variance of 32
    // samples of each level among 64 is (64/63)·(d/2)².
    auto checkers = [&](double a0, double a1, double b0, double b1) {
        const double f = 64.0 / 63.0;
        const double vx = f * (a1 - a0) * (a1 - a0) / 4;
        const double vy = f * (b1 - b0) * (b1 - b0) / 4;
        const double cxy = f * (a1 - a0) * (b1 - b0) / 4;
        return luminance((a0 + a1) / 2, (b0 + b1) / 2) * (2 * cxy + Ssim::C2) /
               (vx + vy + Ssim::C2);
    };
    struct Case {
        const char* name;
        Plane a, b;
        double expected;
    };
    const int w = 24, h = 16;
    const std::vector<Case> cases = {
        {"flat 100 against flat 110", Filled(w, h, [](int, int) { return 100; }),
         Filled(w, h, [](int, int) { return 110; }), luminance(100, 110)},
        {"flat black against flat white", Filled(w, h, [](int, int) { return 0; }),
         Filled(w, h, [](int, int) { return 255; }), luminance(0, 255)},
        {"checkers against weaker checkers",
         Filled(w, h, [](int x, int y) { return (x + y) % 2 ? 200 : 50; }),
         Filled(w, h, [](int x, int y) { return (x + y) % 2 ? 150 : 100; }),
         checkers(50, 200, 100, 150)},
        {"checkers against their negative",
         Filled(w, h, [](int x, int y) { return (x + y) % 2 ? 200 : 50; }),
         Filled(w, h, [](int x, int y) { return (x + y) % 2 ? 50 : 200; }),
         checkers(50, 200, 200, 50)},
        {"checkers against flat grey",
         Filled(w, h, [](int x, int y) { return (x + y) % 2 ? 200 : 50; }),
         Filled(w, h, [](int, int) { return 125; }), checkers(50, 200, 125, 125)},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Mean(c.a, c.b, w, h), c.expected, 1e-12) << c.name;
    }
}

TEST(Ssim, EqualsTheWindowByWindowDefinition) {
    // Sizes below, at and above the window, odd ones, and one row or column.
    for (const auto& [w, h] :
         std::vector<std::pair<int, int>>{{3, 2}, {8, 8}, {9, 8}, {33, 17}, {40, 1}, {1, 12}}) {
        const Plane a = Noise(w, h, 1);
        const Plane close = Distorted(a, 6, 2);
        const Plane other = Noise(w, h, 3);
        EXPECT_NEAR(Mean(a, close, w, h), Reference(a, close, w, h), 1e-12) << w << "x" << h;
        EXPECT_NEAR(Mean(a, other, w, h), Reference(a, other, w, h), 1e-12) << w << "x" << h;
    }
}

TEST(Ssim, ReadsRowsThroughTheStride) {
    const int w = 20, h = 12, stride = 32;
    const Plane a = Noise(w, h, 4), b = Distorted(a, 10, 5);
    Plane wideA(static_cast<std::size_t>(stride) * h, 0), wideB(wideA.size(), 255);
    for (int y = 0; y < h; ++y) {
        std::copy_n(a.begin() + y * w, w, wideA.begin() + y * stride);
        std::copy_n(b.begin() + y * w, w, wideB.begin() + y * stride);
    }
    EXPECT_DOUBLE_EQ(Ssim::Mean(wideA.data(), wideB.data(), w, h, stride), Mean(a, b, w, h));
}
