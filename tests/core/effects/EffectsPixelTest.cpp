/*
 * Checks the pixel operations of TEffects against small pictures whose results can be worked out
 * by hand. Selected channels are processed in a 32-bit picture, channel 0 being the lowest byte of
 * a pixel value, and a mask or an empty channel set holds the work back. Later tests cover the
 * scanning underneath: Scan, ScanPair and ScanRange report pixels to handlers stored in the
 * object, and operations borrow those same handler fields, so they have to put the caller's
 * handlers back afterwards.
 */
#include "effects/TEffects.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "EffectsTestSupport.h"
#include "util/Random.h"

using namespace tavelin;
using tavelin::testing::byteAt;
using tavelin::testing::onePixel;
using tavelin::testing::randomBitmap;

namespace {

// With 250 + 10 = 260, clamping gives 255 and wrapping gives 260 - 256 = 4. Likewise 5 - 10 = -5
// becomes 0 or 251, and 0 + 300 wraps to 44, so offsets may exceed a byte.
struct AddCase {
    std::uint8_t value;
    std::int16_t offset;
    bool wrap;
    std::uint8_t expected;
};

TEST(EffectsAddChannels, ClampsOrWrapsEachByte) {
    const AddCase cases[] = {
        {250, 10, false, 255}, {5, -10, false, 0},   {250, 10, true, 4},
        {5, -10, true, 251},   {100, 0, false, 100}, {0, 300, true, 44},
    };
    for (const AddCase& c : cases) {
        TEffects fx;
        Bitmap b = onePixel(c.value, c.value, c.value, 7);
        const TChannelSet wrap = c.wrap ? AllChannels : NoChannels;
        ASSERT_TRUE(fx.AddChannels(b, {1, 1, 1, 0}, wrap, {c.offset, c.offset, c.offset, 0}));
        for (int ch = 0; ch < 3; ++ch) {
            EXPECT_EQ(byteAt(b, 0, 0, ch), c.expected) << int(c.value) << " + " << c.offset;
        }
        EXPECT_EQ(byteAt(b, 0, 0, 3), 7); // not selected
    }
}

TEST(EffectsAddChannels, OffsetZeroOnFourthByteLeavesIt) {
    TEffects fx;
    Bitmap b = onePixel(1, 2, 3, 200);
    ASSERT_TRUE(fx.AddChannels(b, AllChannels, NoChannels, {10, 10, 10, 0}));
    // The bytes become 11, 12, 13 and 200, that is 0B, 0C, 0D and C8 in hexadecimal, with channel
    // 0 in the lowest place.
    EXPECT_EQ(b.pixel(0, 0), 0xC80D0C0Bu);
}

// The expected values fit a move of (value - 127) * level / 255. At level 255, 100 lies 27 below
// 127 and moves 27 further down to 73, while 200 would reach 273 and is clamped. Level -255 takes
// the whole distance away and leaves 127.
struct LevelCase {
    std::int16_t level;
    std::uint8_t value;
    std::uint8_t expected;
};

TEST(EffectsContrast, MovesBytesAwayFromOrTowards127) {
    const LevelCase cases[] = {
        {255, 200, 255}, {255, 100, 73}, {-255, 0, 127}, {-255, 255, 127}, {0, 31, 31},
    };
    for (const LevelCase& c : cases) {
        TEffects fx;
        Bitmap b = onePixel(c.value, c.value, c.value, c.value);
        ASSERT_TRUE(fx.Contrast(b, AllChannels, {c.level, c.level, c.level, c.level}));
        // Multiplying by 0x01010101 repeats one byte in all four channels, so a single comparison
        // covers the whole pixel.
        EXPECT_EQ(b.pixel(0, 0), 0x01010101u * c.expected) << c.level << " " << int(c.value);
    }
}

TEST(EffectsContrast, LevelOneChangesNoByte) {
    TEffects fx;
    Bitmap b(256, 1);
    for (int v = 0; v < 256; ++v) {
        // One pixel for each byte value. The greatest distance from 127 is 128, and 128 * 1 / 255
        // is less than one, so nothing may move.
        b.setPixel(v, 0, 0x01010101u * static_cast<std::uint32_t>(v));
    }
    const Bitmap before = b;
    ASSERT_TRUE(fx.Contrast(b, AllChannels, {1, 1, 1, 1}));
    EXPECT_EQ(b, before);
}

TEST(EffectsNegative, TwiceRestoresAndInvertsFourthByte) {
    TEffects fx;
    Bitmap b = randomBitmap(17, 5, 1);
    // A known zero pixel shows the inversion itself; the double call alone would also pass if
    // Negative did nothing.
    b.setPixel(0, 0, 0x00000000u);
    const Bitmap before = b;
    ASSERT_TRUE(fx.Negative(b, AllChannels));
    EXPECT_EQ(b.pixel(0, 0), 0xFFFFFFFFu);
    ASSERT_TRUE(fx.Negative(b, AllChannels));
    EXPECT_EQ(b, before);
}

TEST(EffectsNoise, AmountOneKeepsBytesButStepsGeneratorTwicePerChannel) {
    TEffects fx;
    Bitmap b = randomBitmap(3, 2, 2);
    const Bitmap before = b;
    Random::global().setSeed(12345);
    Random expected;
    expected.setSeed(12345);
    // Six pixels, two selected channels and two draws for each make 24 steps. The draws must
    // happen even though amount 1 changes no byte, because the generator's end state decides what
    // later noise looks like.
    for (int i = 0; i < 3 * 2 * 2 * 2; ++i) {
        expected.below(1);
    }
    ASSERT_TRUE(fx.Noise(b, {1, 0, 1, 0}, 1));
    EXPECT_EQ(b, before);
    EXPECT_EQ(Random::global().seed(), expected.seed());
}

TEST(EffectsSaturation, PullsSelectedBytesTowardsTheirMean) {
    struct Case {
        std::uint8_t level;
        std::uint32_t expected;
    };
    // The mean of 30, 60, 90 and 0 is 45, or 0x2D, which level 0 puts everywhere, while 255 keeps
    // the bytes. At 254 the distance of 30 from the mean, -15 * 254 / 255, is cut towards zero to
    // -14 and gives 31, not 30; in the same way 60 becomes 59, 90 becomes 89 and 0 becomes 1.
    const Case cases[] = {{0, 0x2D2D2D2Du}, {254, 0x01593B1Fu}, {255, 0x005A3C1Eu}};
    for (const Case& c : cases) {
        TEffects fx;
        Bitmap b = onePixel(30, 60, 90, 0);
        ASSERT_TRUE(fx.Saturation(b, AllChannels, c.level));
        EXPECT_EQ(b.pixel(0, 0), c.expected) << int(c.level);
    }
}

// The mean of a single selected channel is the byte itself, so even level 0, the strongest pull,
// has nothing to move.
TEST(EffectsSaturation, OneChannelNeverChangesAnything) {
    TEffects fx;
    Bitmap b = randomBitmap(9, 9, 3);
    const Bitmap before = b;
    for (int channel = 0; channel < 4; ++channel) {
        ASSERT_TRUE(fx.SaturationChannel(b, channel, 0));
    }
    EXPECT_EQ(b, before);
}

TEST(EffectsBlur, CornerAveragesTwoByTwoAndSmallOrUniformPicturesStay) {
    TEffects fx;
    Bitmap source(3, 3);
    source.setPixel(0, 0, 0x04040404u);
    source.setPixel(1, 0, 0x08080808u);
    source.setPixel(0, 1, 0x0C0C0C0Cu);
    source.setPixel(1, 1, 0x11111111u);
    Bitmap target;
    // At the corner the window of radius 1 holds four pixels inside the picture, and the sum 41 is
    // divided by those four. Dividing by the full nine would give 4.
    ASSERT_TRUE(fx.Blur(source, target, AllChannels, 1));
    EXPECT_EQ(target.pixel(0, 0), 0x0A0A0A0Au); // (4 + 8 + 12 + 17) div 4

    Bitmap single = onePixel(1, 2, 3, 4);
    // The target still has the 3 x 3 size of the previous result, so Blur has to resize it as
    // well.
    ASSERT_TRUE(fx.Blur(single, target, AllChannels, 5));
    EXPECT_EQ(target, single);

    Bitmap uniform(7, 4);
    uniform.fill(0x80402010u);
    // Near an edge the number of pixels in the window changes. If sum and divisor got out of step
    // there, a uniform picture would no longer come out unchanged.
    for (std::uint8_t radius : {0, 1, 3, 200}) {
        ASSERT_TRUE(fx.Blur(uniform, target, AllChannels, radius));
        EXPECT_EQ(target, uniform) << int(radius);
    }
}

TEST(EffectsBlur, UnselectedChannelsCopyTheSource) {
    TEffects fx;
    const Bitmap source = randomBitmap(8, 8, 4);
    Bitmap copy = source;
    Bitmap target = randomBitmap(3, 3, 5);
    // The radius 2 comes before the channel 1 here. The target starts as unrelated 3 x 3 noise, so
    // the three unselected bytes can match only if they are copied from the source.
    ASSERT_TRUE(fx.BlurChannel(copy, target, 2, 1));
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            for (int c : {0, 2, 3}) {
                EXPECT_EQ(byteAt(target, x, y, c), byteAt(source, x, y, c));
            }
        }
    }
}

TEST(EffectsMask, EmptyOrSmallerMaskBitmapProcessesEveryPixel) {
    // Side 0 gives an empty mask and side 3 one that is too small for the 4 x 4 picture. In both
    // cases the mask is ignored as a whole, not applied to the part it covers.
    for (int maskSide : {0, 3}) {
        TEffects fx;
        fx.Masked = true;
        fx.MaskBitmap = Bitmap(maskSide, maskSide); // black: would mask everything off
        Bitmap b(4, 4);
        ASSERT_TRUE(fx.Negative(b, AllChannels));
        Bitmap all(4, 4);
        all.fill(0xFFFFFFFFu);
        EXPECT_EQ(b, all) << maskSide;
    }
}

TEST(EffectsMask, OnlyPixelsEqualToMaskColorInAllFourBytesAreProcessed) {
    TEffects fx;
    fx.Masked = true;
    fx.MaskBitmap = Bitmap(2, 1);
    fx.MaskBitmap.setPixel(0, 0, 0xFFFFFFFFu);
    // White except for the fourth byte, so this pixel stays as it was.
    fx.MaskBitmap.setPixel(1, 0, 0x00FFFFFFu);
    Bitmap b(2, 1);
    ASSERT_TRUE(fx.Negative(b, AllChannels));
    EXPECT_EQ(b.pixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(b.pixel(1, 0), 0u);
}

TEST(EffectsChannelGate, EmptySetChangesNothingNotEvenTheDepth) {
    TEffects fx;
    Bitmap b = randomBitmap(4, 3, 6);
    // A depth of 24 makes an early conversion visible: the channel check has to come before the
    // picture is brought to 32 bits, or the fourth byte would be lost although nothing was done.
    b.setDepth(24);
    const Bitmap before = b;
    Bitmap target;
    EXPECT_FALSE(fx.Negative(b, NoChannels));
    EXPECT_FALSE(fx.AddChannels(b, NoChannels, AllChannels, {1, 1, 1, 1}));
    EXPECT_FALSE(fx.Contrast(b, NoChannels, {255, 255, 255, 255}));
    EXPECT_FALSE(fx.Noise(b, NoChannels, 100));
    EXPECT_FALSE(fx.Saturation(b, NoChannels, 0));
    EXPECT_FALSE(fx.Posterize(b, NoChannels, 64));
    EXPECT_FALSE(fx.Blur(b, target, NoChannels, 3));
    EXPECT_FALSE(fx.Pixelate(b, NoChannels, {2, 2}));
    EXPECT_EQ(b, before);
    EXPECT_EQ(b.depth(), 24);
    // Blur must refuse before it sizes its target.
    EXPECT_TRUE(target.empty());
}

TEST(EffectsChannelGate, ConvertingA24BitPictureZeroesTheFourthByte) {
    TEffects fx;
    Bitmap b = onePixel(1, 2, 3, 99);
    b.setDepth(24);
    ASSERT_TRUE(fx.Negative(b, {1, 0, 0, 0}));
    EXPECT_EQ(b.depth(), 32);
    // Channel 0 becomes 255 - 1 = 254, or FE, and 2 and 3 stay. The 99 is zeroed by the conversion
    // although the fourth channel is not selected.
    EXPECT_EQ(b.pixel(0, 0), 0x000302FEu);
}

TEST(EffectsEmptyPicture, EveryOperationReturnsFalse) {
    TEffects fx;
    Bitmap empty;
    Bitmap target;
    EXPECT_FALSE(fx.Negative(empty, AllChannels));
    EXPECT_FALSE(fx.Scan(empty, nullptr));
    EXPECT_FALSE(fx.Blur(empty, target, AllChannels, 1));
    EXPECT_FALSE(fx.Rotate90(empty, target));
    EXPECT_FALSE(fx.FillChannels(empty, AllChannels, {1, 2, 3, 4}));
}

TEST(EffectsHandlers, CallerHandlerIsNotCalledDuringAnOperationAndComesBack) {
    TEffects fx;
    int calls = 0;
    fx.OnScan = [&calls](TPixelRef, int&, int&, void*, bool&) { ++calls; };
    Bitmap b = randomBitmap(5, 5, 7);
    ASSERT_TRUE(fx.Contrast(b, AllChannels, {10, 10, 10, 10}));
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(fx.Scan(b, nullptr));
    // 5 x 5 pixels: the handler is in place again after Contrast.
    EXPECT_EQ(calls, 25);
}

TEST(EffectsHandlers, SavedHandlersAreRestoredWhenAnExceptionPasses) {
    // ScanRange installs its hook in OnScanPair, ScanPair its hook in OnScan; a handler
    // that throws from the innermost level must leave both as the caller set them.
    TEffects fx;
    int scans = 0, pairs = 0;
    fx.OnScan = [&scans](TPixelRef, int&, int&, void*, bool&) { ++scans; };
    fx.OnScanPair = [&pairs](TPixelRef, int&, int&, const TLines&, void*, bool&) { ++pairs; };
    fx.OnScanRange = [](TPixelRef, int&, int&, int, TRect, void*, bool&) {
        throw std::runtime_error("boom");
    };
    Bitmap a(2, 2), b(2, 2);
    EXPECT_THROW(fx.ScanRange(a, {1, 1}, nullptr), std::runtime_error);
    // A hook left behind in OnScanPair would keep pairs at 0. The caller's scans also stays 0
    // here, because ScanPair has its own hook in OnScan while it runs.
    ASSERT_TRUE(fx.ScanPair(a, b, nullptr));
    EXPECT_EQ(pairs, 4);
    EXPECT_EQ(scans, 0);
    ASSERT_TRUE(fx.Scan(a, nullptr));
    EXPECT_EQ(scans, 4);
}

TEST(EffectsScan, HandlerCanMoveTheScanAndStopIt) {
    TEffects fx;
    Bitmap b(4, 3);
    std::vector<std::pair<int, int>> visited;
    fx.OnScan = [&visited](TPixelRef, int& x, int& y, void*, bool& goOn) {
        // The handler gets x as a byte offset, four for each pixel, so x == 4 is column 1 and x ==
        // 12 is column 3.
        visited.emplace_back(x / 4, y);
        if (x == 4 && y == 0) {
            y = 2; // jump to row 2, same column
        } else if (x == 12 && y == 2) {
            goOn = false;
        }
    };
    ASSERT_TRUE(fx.Scan(b, nullptr));
    // After the jump the scan visits the new position (1, 2) itself before it steps on to column
    // 2. Scan returns true although the handler ended it.
    const std::vector<std::pair<int, int>> expected = {{0, 0}, {1, 0}, {1, 2}, {2, 2}, {3, 2}};
    EXPECT_EQ(visited, expected);
}

TEST(EffectsScan, MovingPastTheLastRowEndsTheScan) {
    TEffects fx;
    Bitmap b(2, 2);
    int calls = 0;
    fx.OnScan = [&calls](TPixelRef, int&, int& y, void*, bool&) {
        ++calls;
        // Row 5 does not exist in a picture of two rows. Leaving the picture this way is a normal
        // end, so Scan still returns true.
        y = 5;
    };
    EXPECT_TRUE(fx.Scan(b, nullptr));
    EXPECT_EQ(calls, 1);
}

TEST(EffectsScan, SmallerMaskArgumentIsRebuiltFromMaskBitmapStretched) {
    TEffects fx;
    fx.Masked = true;
    fx.MaskBitmap = Bitmap(1, 2);
    fx.MaskBitmap.setPixel(0, 0, 0xFFFFFFFFu); // top half processed
    Bitmap mask(1, 1);
    Bitmap b(2, 2);
    int calls = 0;
    fx.OnScan = [&calls](TPixelRef, int&, int& y, void*, bool&) {
        EXPECT_EQ(y, 0);
        ++calls;
    };
    // The 1 x 1 mask is too small for the 2 x 2 picture, so it is rebuilt in place by stretching
    // the 1 x 2 MaskBitmap. Row 0 turns white and gives two calls, row 1 stays black and gives
    // none, and the caller's bitmap is left two pixels wide.
    ASSERT_TRUE(fx.Scan(b, nullptr, &mask));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(mask.width(), 2);
}

} // namespace
