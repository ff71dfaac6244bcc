/*
 * Checks the Lanczos resampler from several sides: properties that hold for any picture, agreement
 * with a slow reference written out here, independence from the thread count, refusal of empty
 * sizes, and hashes of whole results. Source pictures come from seeded noise, so each run sees the
 * same input. The reference computes the taps of both axes for a destination pixel and sums over
 * their products, and a helper gives the largest channel difference between two pictures.
 */
#include "resample/LanczosResampler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <random>

using tavelin::Bitmap;
using tavelin::LanczosResampler;

namespace {

Bitmap randomPicture(int width, int height, unsigned seed) {
    Bitmap picture(width, height);
    // The standard fixes the output of mt19937 for a seed, so the pinned hashes below can rely on
    // these pictures. Changing the order of the draws would change those hashes.
    std::mt19937 random(seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, random() & 0x00FFFFFF);
    return picture;
}

// The reference: every destination pixel summed afresh in double precision from
// sinc(x) sinc(x/3), each axis' weights normalised, taps past an edge reading the edge.
double referenceKernel(double x) {
    if (std::abs(x) >= 3.0)
        return 0.0;
    const auto sinc = [](double t) {
        // At 0 the quotient would be 0/0; its limit is 1.
        return t == 0.0 ? 1.0 : std::sin(std::numbers::pi * t) / (std::numbers::pi * t);
    };
    return sinc(x) * sinc(x / 3.0);
}

// The index is already clamped to the source, so several taps near an edge may share one index,
// each with its own weight.
struct ReferenceTap {
    int index;
    double weight;
};

std::vector<ReferenceTap> referenceTaps(int d, int sourceSize, int destinationSize) {
    const double scale = static_cast<double>(sourceSize) / destinationSize;
    // When reducing, the kernel widens with the scale so that no source pixel is skipped: 64 to 32
    // has scale 2 and reaches 6 source pixels to each side. When enlarging it keeps its reach of
    // 3.
    const double stretch = std::max(1.0, scale);
    // Pixels are measured at their centres: at scale 2, destination pixel 0 lies at 1.0, the
    // border between source pixels 0 and 1.
    const double centre = (d + 0.5) * scale;
    std::vector<ReferenceTap> taps;
    double total = 0;
    // The extra tap at each end is only slack, as the kernel is 0 beyond its reach.
    for (int i = static_cast<int>(std::floor(centre - 3 * stretch)) - 1;
         i <= static_cast<int>(std::ceil(centre + 3 * stretch)) + 1; ++i) {
        // The weight is taken at the unclamped position and only the index is clamped below. A tap
        // at -2 thus keeps the weight of its own distance but reads pixel 0.
        const double w = referenceKernel((i + 0.5 - centre) / stretch);
        taps.push_back({std::clamp(i, 0, sourceSize - 1), w});
        total += w;
    }
    // The sampled kernel does not sum to exactly 1 by itself; without this division a flat picture
    // would change its level.
    for (ReferenceTap& t : taps)
        t.weight /= total;
    return taps;
}

Bitmap referenceResample(const Bitmap& source, int width, int height) {
    Bitmap target(width, height);
    for (int y = 0; y < height; ++y) {
        const auto rows = referenceTaps(y, source.height(), height);
        for (int x = 0; x < width; ++x) {
            const auto columns = referenceTaps(x, source.width(), width);
            std::uint32_t value = 0;
            for (int channel = 0; channel < 3; ++channel) {
                double sum = 0;
                for (const ReferenceTap& row : rows)
                    for (const ReferenceTap& column : columns)
                        sum += row.weight * column.weight *
                               ((source.pixel(column.index, row.index) >> (8 * channel)) & 0xFF);
                // The kernel has negative lobes, so a sum can fall below 0 or rise above 255 next
                // to a sharp edge. Unclamped, such a level would spill into the neighbouring
                // channels when shifted.
                const auto level =
                    static_cast<std::uint32_t>(std::lround(std::clamp(sum, 0.0, 255.0)));
                value |= level << (8 * channel);
            }
            target.setPixel(x, y, value);
        }
    }
    return target;
}

// The size is taken from the first picture, so the second must be at least as large. The fourth
// byte is not compared.
int largestChannelDifference(const Bitmap& a, const Bitmap& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            for (int channel = 0; channel < 3; ++channel) {
                const int p = static_cast<int>((a.pixel(x, y) >> (8 * channel)) & 0xFF);
                const int q = static_cast<int>((b.pixel(x, y) >> (8 * channel)) & 0xFF);
                largest = std::max(largest, std::abs(p - q));
            }
    return largest;
}

struct SizeCase {
    int sourceWidth, sourceHeight, width, height;
};

} // namespace

TEST(LanczosResampler, KeepsAConstantPictureExactlyConstant) {
    // Some cases enlarge one axis while reducing the other, such as 5 x 200 to 300 x 2, and others
    // start or end at a single pixel.
    const SizeCase cases[] = {{40, 30, 13, 7},  {40, 30, 97, 71}, {1, 1, 3, 3},
                              {3, 3, 1, 1},     {5, 200, 300, 2}, {301, 1, 1, 1},
                              {64, 64, 64, 64}, {7, 9, 1000, 3}};
    // The last value has three different channels, 13, 200 and 77, so a swap of channels would
    // show.
    for (std::uint32_t value : {0x00000000u, 0x00FFFFFFu, 0x000DC84Du}) {
        for (const SizeCase& c : cases) {
            Bitmap source(c.sourceWidth, c.sourceHeight);
            source.fill(value | 0x5A000000u); // the fourth byte does not reach the result
            const Bitmap result = LanczosResampler::resample(source, c.width, c.height);
            Bitmap expected(c.width, c.height);
            expected.fill(value);
            EXPECT_TRUE(result == expected) << c.sourceWidth << "x" << c.sourceHeight << " to "
                                            << c.width << "x" << c.height << " of " << value;
        }
    }
}

TEST(LanczosResampler, GivesTheAskedSizeInTwentyFourBits) {
    // 300 x 400 unchanged stays portrait; 200 x 50 unlinked to 100 x 100; 1 x 1 and 3 x 3
    // both ways.
    const SizeCase cases[] = {{300, 400, 300, 400},
                              {200, 50, 100, 100},
                              {1, 1, 3, 3},
                              {3, 3, 1, 1},
                              {1024, 768, 800, 600}};
    for (const SizeCase& c : cases) {
        const Bitmap result = LanczosResampler::resample(
            randomPicture(c.sourceWidth, c.sourceHeight, 7), c.width, c.height);
        EXPECT_EQ(result.width(), c.width);
        EXPECT_EQ(result.height(), c.height);
        EXPECT_EQ(result.depth(), 24);
    }
}

TEST(LanczosResampler, LeavesTheSameSizeUnchanged) {
    // At scale 1 every tap but the centre falls on a zero of the kernel.
    const Bitmap source = randomPicture(31, 17, 3);
    const Bitmap result = LanczosResampler::resample(source, 31, 17);
    EXPECT_EQ(largestChannelDifference(result, source), 0);
}

TEST(LanczosResampler, AgreesWithThePlainReferenceWithinOneLevel) {
    const SizeCase cases[] = {{37, 23, 13, 41}, {50, 50, 17, 9}, {9, 9, 40, 31},
                              {1, 1, 3, 3},     {3, 3, 1, 1},    {64, 48, 32, 24},
                              {20, 30, 21, 29}, {100, 3, 7, 11}, {2, 2, 5, 1}};
    // Each case gets its own noise, yet the same one on every run.
    unsigned seed = 1;
    for (const SizeCase& c : cases) {
        const Bitmap source = randomPicture(c.sourceWidth, c.sourceHeight, seed++);
        const Bitmap fast = LanczosResampler::resample(source, c.width, c.height);
        const Bitmap plain = referenceResample(source, c.width, c.height);
        // One level is left for rounding, since the reference rounds a double sum only once, at
        // the end.
        EXPECT_LE(largestChannelDifference(fast, plain), 1)
            << c.sourceWidth << "x" << c.sourceHeight << " to " << c.width << "x" << c.height;
    }
}

TEST(LanczosResampler, BytesDoNotDependOnTheNumberOfThreads) {
    const Bitmap source = randomPicture(523, 611, 11);
    // The first size enlarges both axes; the second enlarges the width and reduces the height.
    for (const SizeCase& c : {SizeCase{523, 611, 700, 900}, SizeCase{523, 611, 600, 500}}) {
        const Bitmap single = LanczosResampler::resample(source, c.width, c.height, 1);
        // Seven divides neither 900 nor 500 rows evenly, so a split among that many threads cannot
        // come out equal.
        for (int threads : {2, 3, 4, 7}) {
            EXPECT_TRUE(LanczosResampler::resample(source, c.width, c.height, threads) == single)
                << threads << " threads, " << c.width << "x" << c.height;
        }
    }
}

TEST(LanczosResampler, RefusesAnEmptySourceOrSize) {
    // Each call has a single bad argument, so one check cannot hide the lack of another.
    EXPECT_THROW(LanczosResampler::resample(Bitmap(), 3, 3), std::invalid_argument);
    EXPECT_THROW(LanczosResampler::resample(Bitmap(4, 4), 0, 3), std::invalid_argument);
    EXPECT_THROW(LanczosResampler::resample(Bitmap(4, 4), 3, -1), std::invalid_argument);
}

// The bytes are pinned: a faster way through the same sums may not change a single level.
// The pictures are wide enough to take several column strips and tall enough for
// several runs of rows per thread.
TEST(LanczosResampler, GivesThePinnedBytes) {
    const Bitmap source = randomPicture(1031, 517, 5);
    const auto hash = [](const Bitmap& picture) {
        std::uint64_t h = 1469598103934665603ull;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                // The whole pixel goes in, so the fourth byte is pinned too. Multiplying after
                // each pixel makes the result depend on their order, and the product wraps modulo
                // 2^64.
                h ^= picture.pixel(x, y);
                h *= 1099511628211ull;
            }
        return h;
    };
    EXPECT_EQ(hash(LanczosResampler::resample(source, 515, 258)), 6848679490601787365ull)
        << "reduce";
    EXPECT_EQ(hash(LanczosResampler::resample(source, 1700, 901)), 16658882310349905655ull)
        << "enlarge";
    // The width shrinks from 1031 to 3 while the height grows from 517 to 2000, so both directions
    // meet in one call.
    EXPECT_EQ(hash(LanczosResampler::resample(source, 3, 2000)), 14292750889550236353ull)
        << "narrow";
}
