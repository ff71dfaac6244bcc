/*
 * Runs randomised comparisons between methods of TEffects and the functions of the same names in
 * the plain namespace, which get the same settings and must give identical pictures. makeTrial
 * turns a seeded generator into a picture, a channel set, an optional mask and parameters, and
 * configure copies the mask settings into two separate TEffects objects, one for each side. Noise
 * also draws from the one global Random, so that generator is seeded again before each side runs.
 * The last test uses one fixed large picture instead of trials.
 */
#include "effects/PlainEffects.h"
#include "effects/TEffects.h"

#include <gtest/gtest.h>

#include <random>

#include "EffectsTestSupport.h"
#include "util/Random.h"

using namespace tavelin;
using tavelin::testing::randomBitmap;

namespace {

// One random trial: picture, channel set and, half of the time, a mask that lets about
// half of the pixels through.
struct Trial {
    Bitmap picture;
    TChannelSet channels{};
    // When this is false, mask stays empty. Otherwise mask has the size of picture, since a
    // smaller one would not be applied pixel by pixel.
    bool masked = false;
    Bitmap mask;
    std::uint8_t radius = 0;
    std::uint8_t other = 0;
    std::uint8_t tolerance = 0;
};

// Draws everything from gen in a fixed order, so a seed and a trial number identify one trial.
// Adding, removing or moving a draw changes the trials that follow under the same seed.
Trial makeTrial(std::mt19937& gen) {
    Trial t;
    std::uniform_int_distribution<int> side(1, 40);
    const int w = side(gen), h = side(gen);
    t.picture = randomBitmap(w, h, gen());
    // Smooth areas as well as noise, so that tolerances and thresholds both matter.
    if (gen() % 2 == 0) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Blocks of 5 by 7 pixels alternate like a chessboard. In a smooth block the
                // values run from 0x40608090 to 0x40608092, so neighbours differ by at most 2, in
                // the lowest byte; the blocks between keep their noise.
                if ((x / 5 + y / 7) % 2 == 0) {
                    t.picture.setPixel(x, y, 0x40608090u + static_cast<std::uint32_t>(gen() % 3));
                }
            }
        }
    }
    // Drawn again until at least one channel is selected: with an empty set the operations return
    // false and the ASSERT_TRUE checks would fail.
    do {
        for (auto& flag : t.channels) {
            flag = static_cast<std::uint8_t>(gen() % 2);
        }
    } while (t.channels == NoChannels);
    t.masked = gen() % 2 == 0;
    if (t.masked) {
        t.mask = Bitmap(w, h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // The second value differs from white in the highest byte alone, so a comparison
                // that ignored that byte would let too many pixels through.
                t.mask.setPixel(x, y, gen() % 2 == 0 ? 0xFFFFFFFFu : 0x00FFFFFFu);
            }
        }
    }
    // Sides go up to 40, so a radius of 45 or more reaches past the picture's edges from any
    // pixel.
    const int radii[] = {0, 1, 2, 3, 5, 8, 13, 45, 127, 128, 200, 255};
    t.radius = static_cast<std::uint8_t>(radii[gen() % std::size(radii)]);
    t.other = static_cast<std::uint8_t>(radii[gen() % std::size(radii)]);
    t.tolerance = static_cast<std::uint8_t>(gen() % 40);
    return t;
}

void configure(TEffects& fx, const Trial& t) {
    fx.Masked = t.masked;
    fx.MaskBitmap = t.mask;
}

constexpr int Trials = 60;

TEST(EffectsFastVsPlain, BlurMatchesTheWindowSummedAfresh) {
    std::mt19937 gen(101);
    for (int i = 0; i < Trials; ++i) {
        const Trial t = makeTrial(gen);
        TEffects fast, plainFx;
        configure(fast, t);
        configure(plainFx, t);
        // Each side has its own source copy and its own output, so nothing that one side writes
        // can reach the other.
        Bitmap a = t.picture, b = t.picture, fastOut, plainOut;
        ASSERT_TRUE(fast.Blur(a, fastOut, t.channels, t.radius));
        ASSERT_TRUE(plain::Blur(plainFx, b, plainOut, t.channels, t.radius));
        ASSERT_EQ(fastOut, plainOut) << "trial " << i << " radius " << int(t.radius);
    }
}

TEST(EffectsFastVsPlain, SelectiveBlurMatches) {
    std::mt19937 gen(202);
    for (int i = 0; i < Trials; ++i) {
        const Trial t = makeTrial(gen);
        TEffects fast, plainFx;
        configure(fast, t);
        configure(plainFx, t);
        Bitmap a = t.picture, b = t.picture, fastOut, plainOut;
        ASSERT_TRUE(fast.SelectiveBlur(a, fastOut, t.channels, t.radius, t.other, t.tolerance));
        ASSERT_TRUE(
            plain::SelectiveBlur(plainFx, b, plainOut, t.channels, t.radius, t.other, t.tolerance));
        ASSERT_EQ(fastOut, plainOut) << "trial " << i;
        // A masked trial starts with a mask of the picture's size, so the empty MaskBitmap shows
        // that the call uses the mask up, while Masked keeps its value. A second masked call would
        // need the mask set again.
        EXPECT_TRUE(fast.MaskBitmap.empty());
        EXPECT_EQ(fast.Masked, t.masked);
    }
}

TEST(EffectsFastVsPlain, SharpenEdgesMatchesInBothModes) {
    std::mt19937 gen(303);
    const long double amounts[] = {0.0L, 12.5L, 50.0L, 100.0L, 250.0L, -30.0L};
    for (int i = 0; i < Trials; ++i) {
        const Trial t = makeTrial(gen);
        const long double amount = amounts[gen() % std::size(amounts)];
        const auto mode = static_cast<std::uint8_t>(gen() % 3);
        TEffects fast, plainFx;
        configure(fast, t);
        configure(plainFx, t);
        Bitmap a = t.picture, b = t.picture, fastOut, plainOut;
        ASSERT_TRUE(fast.SharpenEdges(a, fastOut, t.channels, t.radius, t.tolerance, amount, mode));
        ASSERT_TRUE(plain::SharpenEdges(plainFx, b, plainOut, t.channels, t.radius, t.tolerance,
                                        amount, mode));
        ASSERT_EQ(fastOut, plainOut) << "trial " << i << " mode " << int(mode);
    }
}

TEST(EffectsFastVsPlain, PerPixelOperationsMatch) {
    std::mt19937 gen(404);
    for (int i = 0; i < Trials; ++i) {
        const Trial t = makeTrial(gen);
        // The remainder 0..1020 less 510 gives -510..510, twice the byte range in both directions,
        // so sums leave 0..255 often enough to exercise both clamping and wrapping.
        const auto delta = [&gen] { return static_cast<std::int16_t>(int(gen() % 1021) - 510); };
        const TChannelDeltas offsets{delta(), delta(), delta(), delta()};
        const TChannelSet wrap{
            static_cast<std::uint8_t>(gen() % 2), static_cast<std::uint8_t>(gen() % 2),
            static_cast<std::uint8_t>(gen() % 2), static_cast<std::uint8_t>(gen() % 2)};
        const auto level = static_cast<std::uint8_t>(gen());
        TEffects fast, plainFx;
        configure(fast, t);
        configure(plainFx, t);
        // The pictures are not reset between the operations below: each one works on the result of
        // the one before. The ASSERT after each step stops the test at the first operation that
        // differs.
        Bitmap a = t.picture, b = t.picture;

        ASSERT_TRUE(fast.AddChannels(a, t.channels, wrap, offsets));
        ASSERT_TRUE(plain::AddChannels(plainFx, b, t.channels, wrap, offsets));
        ASSERT_EQ(a, b) << "AddChannels, trial " << i;

        ASSERT_TRUE(fast.Contrast(a, t.channels, offsets));
        ASSERT_TRUE(plain::Contrast(plainFx, b, t.channels, offsets));
        ASSERT_EQ(a, b) << "Contrast, trial " << i;

        ASSERT_TRUE(fast.Negative(a, t.channels));
        ASSERT_TRUE(plain::Negative(plainFx, b, t.channels));
        ASSERT_EQ(a, b) << "Negative, trial " << i;

        ASSERT_TRUE(fast.Saturation(a, t.channels, level));
        ASSERT_TRUE(plain::Saturation(plainFx, b, t.channels, level));
        ASSERT_EQ(a, b) << "Saturation, trial " << i;

        const std::uint32_t seed = gen();
        Random::global().setSeed(seed);
        ASSERT_TRUE(fast.Noise(a, t.channels, level));
        const std::uint32_t fastState = Random::global().seed();
        // Both sides must start from the same state. Without this second seeding the plain side
        // would go on from where the fast side stopped.
        Random::global().setSeed(seed);
        ASSERT_TRUE(plain::Noise(plainFx, b, t.channels, level));
        ASSERT_EQ(a, b) << "Noise, trial " << i;
        // Equal end states show that both sides drew equally often, which equal pictures alone
        // would not prove.
        ASSERT_EQ(fastState, Random::global().seed());
    }
}

TEST(EffectsFastVsPlain, LargePictureSplitAcrossCoresMatches) {
    // Big enough to be cut into bands of rows.
    Bitmap picture = randomBitmap(700, 300, 9);
    TEffects fast, plainFx;
    Bitmap a = picture, b = picture, fastOut, plainOut;
    ASSERT_TRUE(fast.Blur(a, fastOut, AllChannels, 4));
    ASSERT_TRUE(plain::Blur(plainFx, b, plainOut, AllChannels, 4));
    EXPECT_EQ(fastOut, plainOut);
    ASSERT_TRUE(fast.Contrast(a, AllChannels, {200, -50, 30, 0}));
    ASSERT_TRUE(plain::Contrast(plainFx, b, AllChannels, {200, -50, 30, 0}));
    EXPECT_EQ(a, b);
    ASSERT_TRUE(fast.Saturation(a, AllChannels, 77));
    ASSERT_TRUE(plain::Saturation(plainFx, b, AllChannels, 77));
    EXPECT_EQ(a, b);
    ASSERT_TRUE(fast.SharpenEdges(a, fastOut, {1, 0, 1, 1}, 2, 10, 40.0L, 0));
    ASSERT_TRUE(plain::SharpenEdges(plainFx, b, plainOut, {1, 0, 1, 1}, 2, 10, 40.0L, 0));
    EXPECT_EQ(fastOut, plainOut);

    // Each band of noise starts where the draws of the rows above it end, masked pixels
    // drawing nothing.
    for (TEffects* fx : {&fast, &plainFx}) {
        fx->Masked = true;
        fx->MaskBitmap = randomBitmap(700, 300, 10);
        for (int y = 0; y < 300; ++y) {
            for (int x = 0; x < 700; ++x) {
                // In row 0 the remainders for x = 0..4 are 0, 2, 4, 1, 3, so columns 0 and 3 turn
                // white. That makes at least two pixels in five processed in each row, scattered
                // so that the number of draws cannot be told from the row number alone.
                if ((x * 7 + y * 3) % 5 < 2) {
                    fx->MaskBitmap.setPixel(x, y, 0xFFFFFFFFu);
                }
            }
        }
    }
    Random::global().setSeed(77);
    ASSERT_TRUE(fast.Noise(a, {1, 1, 0, 1}, 90));
    const std::uint32_t fastState = Random::global().seed();
    Random::global().setSeed(77);
    ASSERT_TRUE(plain::Noise(plainFx, b, {1, 1, 0, 1}, 90));
    EXPECT_EQ(a, b);
    EXPECT_EQ(fastState, Random::global().seed());
}

} // namespace
