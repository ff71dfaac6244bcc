/*
 * Checks the TEffects methods that hide data in pictures, turn and mirror them, draw one onto
 * another, filter colours and split or merge channels. A test builds a small picture, calls a
 * method, requires it to return true and compares pixels with values worked out by hand or with an
 * untouched copy. Channel 0 is the lowest byte of a pixel value, so bytes 1, 2, 3, 4 read as
 * 0x04030201. Masks and handlers are kept in the TEffects object, so tests use their own.
 */
#include "effects/TEffects.h"

#include <gtest/gtest.h>

#include <numbers>

#include "EffectsTestSupport.h"

using namespace tavelin;
using tavelin::testing::byteAt;
using tavelin::testing::onePixel;
using tavelin::testing::randomBitmap;

namespace {

constexpr long double Pi = std::numbers::pi_v<long double>;

TEST(EffectsDataHiding, EmbedThenExtractReturnsTheStream) {
    struct Case {
        int depth;
        bool fixedStep;
        int step;
        int offset;
        std::size_t bytes;
    };
    // Each hidden byte takes eight picture bytes. The tightest row is 37 bytes in 24-bit colour:
    // 37 * 8 = 296 of the 300 bytes in 10 x 10 pixels. With an offset the start moves on as well:
    // 13 + 40 * 8 = 333 of 400.
    const Case cases[] = {
        {32, false, 0, 0, 1},  {32, false, 0, 13, 40}, {32, true, 2, 5, 20},
        {24, false, 0, 7, 30}, {24, true, 1, 0, 37},   {32, true, 23, 2, 2},
    };
    for (const Case& c : cases) {
        TEffects fx;
        Bitmap picture = randomBitmap(10, 10, 21);
        picture.setDepth(c.depth);
        const Bitmap before = picture;
        std::vector<std::uint8_t> data(c.bytes);
        for (std::size_t i = 0; i < data.size(); ++i) {
            // Neighbouring bytes differ and the values wrap at 256, for example 7 * 37 + 11 = 270
            // becomes 14, so a shifted or swapped byte would be noticed.
            data[i] = static_cast<std::uint8_t>(i * 37 + 11);
        }
        // Embedding works on a copy, which keeps the original bytes for the final comparison
        // whatever the call does to its stream.
        std::vector<std::uint8_t> stream = data;
        ASSERT_TRUE(fx.EmbedData(stream, picture, c.fixedStep, c.step, c.offset));
        EXPECT_EQ(picture.depth(), c.depth); // data hiding keeps the depth
        for (std::size_t i = 0; i < picture.byteSize(); ++i) {
            EXPECT_LE(std::abs(picture.data()[i] - before.data()[i]), 1); // lowest bit only
        }
        std::vector<std::uint8_t> back;
        // Nothing in the picture tells how much was hidden or where. The length, step and offset
        // must be the ones used for embedding.
        ASSERT_TRUE(fx.ExtractData(back, picture, c.fixedStep, static_cast<int>(c.bytes), c.step,
                                   c.offset));
        EXPECT_EQ(back, data) << "depth " << c.depth << " offset " << c.offset;
    }
}

TEST(EffectsDataHiding, OneByteFitsEightBytesButNotSeven) {
    TEffects fx;
    Bitmap picture(2, 1); // 8 bytes
    std::vector<std::uint8_t> stream = {0xA5};
    ASSERT_TRUE(fx.EmbedData(stream, picture, false, 0, 0));
    // The new picture is all zeros, so after embedding its bytes are exactly the bits of 0xA5.
    const std::uint8_t expected[] = {1, 0, 1, 0, 0, 1, 0, 1}; // lowest bit first
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(picture.data()[i], expected[i]) << i;
    }
    try {
        // Lack of space is reported by an exception, not by a false result, and the test checks
        // its text too.
        fx.EmbedData(stream, picture, false, 0, 1); // 7 bytes after the offset
        FAIL() << "no exception";
    } catch (const EBitmapError& e) {
        EXPECT_STREQ(e.what(), "Out of bitmap space");
    }
}

TEST(EffectsDataHiding, EmptyStreamIsRefusedAndHandlersComeBack) {
    TEffects fx;
    int imports = 0;
    // Embedding works through the same handler slot, so it must put the caller's handler back even
    // when it leaves by an exception. The counter shows whose handler was called.
    fx.OnImport = [&imports](std::uint8_t&, void*, int, int) { ++imports; };
    Bitmap picture(4, 4);
    std::vector<std::uint8_t> stream;
    try {
        fx.EmbedData(stream, picture, false, 0, 0);
        FAIL() << "no exception";
    } catch (const EStreamError& e) {
        EXPECT_STREQ(e.what(), "The data size is zero");
    }
    stream.assign(100, 1);
    // 100 bytes need 800 picture bytes, and 4 x 4 pixels have 64.
    EXPECT_THROW(fx.EmbedData(stream, picture, false, 0, 0), EBitmapError);
    EXPECT_EQ(imports, 0);
    stream.assign(1, 1);
    // Called directly, TransferBits uses the handler that is set at the moment. One byte gives
    // eight calls, one for each bit.
    ASSERT_TRUE(fx.TransferBits(stream, picture, false, false, 0, 0));
    EXPECT_EQ(imports, 8); // the caller's handler is back in place
}

TEST(EffectsDataHiding, CapacityAndExtractionOfTheWholePicture) {
    TEffects fx;
    Bitmap picture = randomBitmap(10, 10, 22);
    // 10 * 10 * 4 / 8 = 50. At 24 bits it is 300 / 8 = 37.5, and the unfinished byte is not
    // counted.
    EXPECT_EQ(TEffects::DataCapacity(picture), 50);
    std::vector<std::uint8_t> all;
    // A length of -1 takes as many bytes as the picture can hold.
    ASSERT_TRUE(fx.ExtractData(all, picture, false, -1, 0, 0));
    EXPECT_EQ(all.size(), 50u);
    EXPECT_EQ(all[0] & 1, picture.data()[0] & 1);
    picture.setDepth(24);
    EXPECT_EQ(TEffects::DataCapacity(picture), 37);
}

// Gives pixel i the same number in all four bytes. Adding 1 keeps pixel 0 different from an empty
// pixel.
std::uint32_t letter(int i) {
    return 0x01010101u * static_cast<std::uint32_t>(i + 1);
}

TEST(EffectsRotate, QuarterTurnsAndMirrorsMoveEveryPixel) {
    // A 3 x 2 picture; each case lists the target's rows as source pixel numbers.
    struct Case {
        const char* name;
        // The five methods share this signature, so one loop can call them all. The last parameter
        // is an optional fill, passed as null here.
        bool (TEffects::*turn)(Bitmap&, Bitmap&, const TChannelBytes*);
        int width, height;
        std::vector<int> pixels; // row by row, source index y * 3 + x
    };
    // The source rows are 0 1 2 and 3 4 5. Rotate90 puts the last column, 2 5, on top, which is a
    // turn to the left; Rotate270 starts with 3 0, a turn to the right. Both swap width and
    // height.
    const Case cases[] = {
        {"Rotate90", &TEffects::Rotate90, 2, 3, {2, 5, 1, 4, 0, 3}},
        {"Rotate270", &TEffects::Rotate270, 2, 3, {3, 0, 4, 1, 5, 2}},
        {"Rotate180", &TEffects::Rotate180, 3, 2, {5, 4, 3, 2, 1, 0}},
        {"FlipHorizontal", &TEffects::FlipHorizontal, 3, 2, {2, 1, 0, 5, 4, 3}},
        {"FlipVertical", &TEffects::FlipVertical, 3, 2, {3, 4, 5, 0, 1, 2}},
    };
    for (const Case& c : cases) {
        TEffects fx;
        Bitmap source(3, 2);
        for (int i = 0; i < 6; ++i) {
            source.setPixel(i % 3, i / 3, letter(i));
        }
        // Left without a size on purpose: the call has to give it the right one.
        Bitmap target;
        ASSERT_TRUE((fx.*c.turn)(source, target, nullptr));
        ASSERT_EQ(target.width(), c.width) << c.name;
        ASSERT_EQ(target.height(), c.height) << c.name;
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(target.pixel(i % c.width, i / c.width), letter(c.pixels[i])) << c.name << i;
        }
    }
}

TEST(EffectsRotate, ExactQuarterAnglesUseTheQuarterTurns) {
    TEffects fx;
    Bitmap abc(3, 1);
    for (int i = 0; i < 3; ++i) {
        abc.setPixel(i, 0, letter(i));
    }
    Bitmap target;
    ASSERT_TRUE(fx.Rotate(abc, target, nullptr, Pi / 2));
    ASSERT_EQ(target.width(), 1);
    ASSERT_EQ(target.height(), 3);
    EXPECT_EQ(target.pixel(0, 0), letter(2)); // C, B, A from the top
    EXPECT_EQ(target.pixel(0, 2), letter(0));
    ASSERT_TRUE(fx.Rotate270(abc, target));
    EXPECT_EQ(target.pixel(0, 0), letter(0)); // A, B, C
    EXPECT_EQ(target.pixel(0, 2), letter(2));

    Bitmap half, viaAngle;
    ASSERT_TRUE(fx.Rotate180(abc, half));
    // Adding two full turns to -3 pi gives pi, a half turn. The full turn below becomes 0 and must
    // copy the picture unchanged.
    ASSERT_TRUE(fx.Rotate(abc, viaAngle, nullptr, -3 * Pi)); // brought into [0, 2 pi)
    EXPECT_EQ(viaAngle, half);
    ASSERT_TRUE(fx.Rotate(abc, viaAngle, nullptr, 2 * Pi));
    EXPECT_EQ(viaAngle, abc);
}

TEST(EffectsRotate, OtherAnglesGrowTheTargetAndKeepTheFillOutside) {
    TEffects fx;
    Bitmap source(10, 10);
    source.fill(0x11223344u);
    Bitmap target;
    // The corners of the larger target lie outside the turned square and keep this fill, while the
    // middle pixel 7, 7 is taken from the source.
    const TChannelBytes fill = {9, 9, 9, 9};
    ASSERT_TRUE(fx.Rotate(source, target, &fill, Pi / 4));
    EXPECT_EQ(target.width(), 14); // Round(10 cos 45 + 10 sin 45) = Round(14.14)
    EXPECT_EQ(target.height(), 14);
    EXPECT_EQ(target.pixel(0, 0), 0x09090909u);
    EXPECT_EQ(target.pixel(7, 7), 0x11223344u);
}

TEST(EffectsRotate, MaskLimitsWhatIsCopied) {
    TEffects fx;
    fx.Masked = true;
    fx.MaskBitmap = Bitmap(2, 1);
    // The mask is laid over the source, before the turn. Its second pixel stays zero, so source
    // pixel 1 is not copied and the place it would have reached keeps the fill.
    fx.MaskBitmap.setPixel(0, 0, 0xFFFFFFFFu);
    Bitmap source(2, 1);
    source.fill(0x01020304u);
    Bitmap target;
    const TChannelBytes fill = {7, 7, 7, 7};
    ASSERT_TRUE(fx.FlipHorizontal(source, target, &fill));
    EXPECT_EQ(target.pixel(1, 0), 0x01020304u); // source pixel 0 was selected
    EXPECT_EQ(target.pixel(0, 0), 0x07070707u);
}

TEST(EffectsDrawBitmap, ClipsAtNegativePositionsAndBlendsByTheFourthByte) {
    TEffects fx;
    Bitmap source = randomBitmap(10, 10, 23);
    Bitmap target(10, 10);
    ASSERT_TRUE(fx.DrawBitmap(source, target, -5, -5, false));
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            // At -5, -5 only the lower right quarter of the source is still inside, and it lands
            // in the upper left quarter of the target.
            const std::uint32_t expected = x < 5 && y < 5 ? source.pixel(x + 5, y + 5) : 0u;
            EXPECT_EQ(target.pixel(x, y), expected);
        }
    }
    // Shifted by its full width in either direction the source no longer overlaps the target,
    // which gives false, not an error.
    EXPECT_FALSE(fx.DrawBitmap(source, target, 10, 0, false));
    EXPECT_FALSE(fx.DrawBitmap(source, target, -10, 0, false));

    Bitmap dot(1, 1), under(1, 1);
    // The fourth byte is the weight of the picture underneath and the rest, 204, that of the
    // source. Red 200 gives 51 + 160 = 211 (0xD3), green 100 gives 51 + 80 = 131 (0x83) and blue 0
    // gives 51 (0x33).
    dot.setPixel(0, 0, 0x33C86400u); // fourth byte 0x33 = 51
    under.setPixel(0, 0, 0x00FFFFFFu);
    ASSERT_TRUE(fx.DrawBitmap(dot, under, 0, 0, true));
    // (255 * 51 + v * 204) div 255 for each colour byte; the fourth byte becomes 51.
    EXPECT_EQ(under.pixel(0, 0), 0x33D38333u);
}

TEST(EffectsFilters, PosterizeRoundsHalvesToEvenAndClamps) {
    // Each value goes to the nearest multiple of 64. 32 / 64 = 0.5 becomes 0, 96 / 64 = 1.5
    // becomes 2 and 160 / 64 = 2.5 becomes 2 as well. 250 would reach 256 and is held at 255.
    const std::pair<std::uint8_t, std::uint8_t> cases[] = {
        {31, 0}, {32, 0}, {33, 64}, {96, 128}, {160, 128}, {250, 255}, {0, 0}};
    for (auto [value, expected] : cases) {
        TEffects fx;
        Bitmap b = onePixel(value, value, value, value);
        ASSERT_TRUE(fx.PosterizeChannel(b, 2, 64)); // the set only gates: all bytes change
        EXPECT_EQ(b.pixel(0, 0), 0x01010101u * expected) << int(value);
    }
    TEffects fx;
    Bitmap b = onePixel(3, 4, 5, 6);
    ASSERT_TRUE(fx.Posterize(b, AllChannels, 0)); // step 0 counts as 1
    EXPECT_EQ(b.pixel(0, 0), 0x06050403u);
}

TEST(EffectsFilters, SolarizeInvertsWholePixelsAboveTheThreshold) {
    TEffects fx;
    Bitmap b = randomBitmap(6, 6, 24);
    const Bitmap before = b;
    // No byte can exceed 255, so this threshold must leave the picture alone.
    ASSERT_TRUE(fx.Solarize(b, AllChannels, 255));
    EXPECT_EQ(b, before);
    Bitmap p = onePixel(200, 10, 10, 10);
    // Only channel 0 is compared, and 200 exceeds 150, but all four bytes are inverted: 255 - 200
    // = 55 (0x37) and 255 - 10 = 245 (0xF5).
    ASSERT_TRUE(fx.SolarizeChannel(p, 0, 150));
    EXPECT_EQ(p.pixel(0, 0), 0xF5F5F537u);
}

TEST(EffectsFilters, ReplaceByChannelAndColorRange) {
    TEffects fx;
    Bitmap b(3, 1);
    b.setPixel(0, 0, 0x00000010u);
    b.setPixel(1, 0, 0x00000080u);
    b.setPixel(2, 0, 0x000000F0u);
    // Copied before the first replacement so that the inverted call starts from the same pixels.
    Bitmap c = b;
    // 0x80 lies between 0x20 and 0xA0 and the whole pixel is replaced; 0x10 lies below and stays.
    // With the last argument true it is the other way round.
    ASSERT_TRUE(fx.ReplaceByChannel(b, 0, 0x20, 0xA0, {1, 2, 3, 4}, false));
    EXPECT_EQ(b.pixel(0, 0), 0x00000010u);
    EXPECT_EQ(b.pixel(1, 0), 0x04030201u);
    ASSERT_TRUE(fx.ReplaceByChannel(c, 0, 0x20, 0xA0, {1, 2, 3, 4}, true));
    EXPECT_EQ(c.pixel(0, 0), 0x04030201u);
    EXPECT_EQ(c.pixel(1, 0), 0x00000080u);

    // All channels in range: invert each and the result.
    Bitmap d(2, 1);
    d.setPixel(0, 0, 0x00505050u);
    d.setPixel(1, 0, 0x00509050u);
    // A pixel counts only if every selected channel is in its range. The first has 0x50 in all
    // three colours and a fourth byte inside 0 to 0; the second fails on green 0x90.
    ASSERT_TRUE(fx.ReplaceColorRange(d, {0x40, 0x40, 0x40, 0}, {0x60, 0x60, 0x60, 0}, {9, 9, 9, 9},
                                     {1, 1, 1, 1}, true, false));
    EXPECT_EQ(d.pixel(0, 0), 0x09090909u);
    EXPECT_EQ(d.pixel(1, 0), 0x00509050u);
}

TEST(EffectsChannels, SplitThenMergeRebuildsThePicture) {
    TEffects fx;
    Bitmap source = randomBitmap(5, 4, 25);
    ChannelPicture blue, green, red, fourth;
    ASSERT_TRUE(fx.SplitChannels(source, {&blue, &green, &red, &fourth}));
    EXPECT_EQ(green.at(3, 2), byteAt(source, 3, 2, 1));
    Bitmap target;
    ASSERT_TRUE(fx.MergeChannels({&blue, &green, &red, &fourth}, target));
    EXPECT_EQ(target, source);

    // A zeroed 3 x 2 channel merged into a 5 x 4 picture: the result shrinks to 3 x 2 and only
    // channel 2 takes the zeros.
    ChannelPicture small(3, 2);
    Bitmap keep = randomBitmap(5, 4, 26);
    ASSERT_TRUE(fx.MergeChannel(small, keep, 2));
    ASSERT_EQ(keep.width(), 3); // the smallest given picture decides the size
    ASSERT_EQ(keep.height(), 2);
    // The same seed gives the picture as it was before the merge, to compare the channels that
    // were not supplied.
    const Bitmap original = randomBitmap(5, 4, 26);
    EXPECT_EQ(byteAt(keep, 1, 1, 2), 0);
    EXPECT_EQ(byteAt(keep, 1, 1, 1), byteAt(original, 1, 1, 1)); // no picture: kept
    // With no channel picture at all there is no size to take, so nothing is merged.
    EXPECT_FALSE(fx.MergeChannels({nullptr, nullptr, nullptr, nullptr}, keep));
}

TEST(EffectsChannels, FillChannelsSetsTheSelectedBytes) {
    TEffects fx;
    Bitmap b = randomBitmap(3, 3, 27);
    const Bitmap before = b;
    // The first list selects the channels and the second holds a value for each. The values 1 and
    // 3 are ignored because their channels are not selected.
    ASSERT_TRUE(fx.FillChannels(b, {0, 1, 0, 1}, {1, 2, 3, 4}));
    EXPECT_EQ(byteAt(b, 2, 2, 1), 2);
    EXPECT_EQ(byteAt(b, 2, 2, 3), 4);
    EXPECT_EQ(byteAt(b, 2, 2, 0), byteAt(before, 2, 2, 0));
}

TEST(EffectsTwoPictures, SourceAndTargetMayBeTheSamePicture) {
    TEffects fx;
    Bitmap b = randomBitmap(12, 9, 28);
    // The reference comes from a separate copy, as the next call overwrites b while it is also the
    // source.
    Bitmap separate = b, expected;
    ASSERT_TRUE(fx.Blur(separate, expected, AllChannels, 2));
    ASSERT_TRUE(fx.Blur(b, b, AllChannels, 2));
    EXPECT_EQ(b, expected);
    Bitmap r = randomBitmap(4, 3, 29), turned;
    Bitmap r2 = r;
    ASSERT_TRUE(fx.Rotate90(r2, turned));
    // Harder than the blur: 4 x 3 becomes 3 x 4, so the target changes its shape while the same
    // object still supplies the pixels.
    ASSERT_TRUE(fx.Rotate90(r, r));
    EXPECT_EQ(r, turned);
}

} // namespace
