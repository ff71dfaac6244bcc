#include "slicing/AutoColors.h"

#include <gtest/gtest.h>

#include "slicing/WinColor.h"

using namespace tavelin;

struct AutoColorCase {
    const char* name;
    std::uint32_t fill; // pixel 0xQQRRGGBB
    std::uint32_t line;
    std::uint32_t selection;
};

class AutoColorsChoice : public ::testing::TestWithParam<AutoColorCase> {};

TEST_P(AutoColorsChoice, PicksLinesThatStandOut) {
    Bitmap b(20, 20);
    b.fill(GetParam().fill);
    Random random;
    random.setSeed(12345);
    const AutoColorChoice c = AutoColors::choose(b, random);
    EXPECT_EQ(c.line, GetParam().line);
    EXPECT_EQ(c.selection, GetParam().selection);
    ASSERT_TRUE(c.background);
    EXPECT_EQ(*c.background, WinColor::fromPixel(GetParam().fill));
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, AutoColorsChoice,
    ::testing::Values(AutoColorCase{"White", 0x00FFFFFF, WinColor::Black, WinColor::Red},
                      AutoColorCase{"Black", 0x00000000, WinColor::White, WinColor::Yellow},
                      // Lightness is the mean of the channels: pure colours are dark (85).
                      AutoColorCase{"PureGreen", 0x0000FF00, WinColor::White, WinColor::Yellow},
                      AutoColorCase{"PureBlue", 0x000000FF, WinColor::White, WinColor::Yellow},
                      AutoColorCase{"DarkGrey", 0x00646464, WinColor::White, WinColor::Yellow},
                      AutoColorCase{"LightGrey", 0x00A0A0A0, WinColor::Black, WinColor::Red},
                      // The fourth byte is data and never counts.
                      AutoColorCase{"BlackWithFourthByte", 0xFF000000, WinColor::White,
                                    WinColor::Yellow}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AutoColors, BackgroundIsTheMeanOfTheTopAndBottomEdges) {
    Bitmap b(11, 11);
    for (int x = 0; x < 10; ++x) {
        b.setPixel(x, 0, 0x00000028);  // blue 40 -> colour 0x280000
        b.setPixel(x, 10, 0x00140000); // red 20 -> colour 0x000014
    }
    b.setPixel(10, 0, 0x00FFFFFF); // the eleventh pixel is not sampled
    Random random;
    const AutoColorChoice c = AutoColors::choose(b, random);
    ASSERT_TRUE(c.background);
    EXPECT_EQ(*c.background, (0x280000u + 0x000014u) / 2);
}

// A light blue sky over dark green grass: each channel is averaged on its own, so no
// carry from one channel's sum into the next turns the mean purple.
TEST(AutoColors, BackgroundMeansEachChannelOnItsOwn) {
    Bitmap b(20, 20);
    b.fill(0x00F1E9E2);            // sky: red 0xF1, green 0xE9, blue 0xE2
    for (int x = 0; x < 20; ++x) { // grass along the bottom row
        b.setPixel(x, 19, 0x000F1E0A);
    }
    Random random;
    const AutoColorChoice c = AutoColors::choose(b, random);
    ASSERT_TRUE(c.background);
    EXPECT_EQ(*c.background,
              WinColor::fromRgb((0xF1 + 0x0F) / 2, (0xE9 + 0x1E) / 2, (0xE2 + 0x0A) / 2));
}

TEST(AutoColors, SmallPictureKeepsTheBackground) {
    for (const auto& [w, h] : {std::pair{10, 50}, std::pair{50, 10}, std::pair{1, 1}}) {
        Bitmap b(w, h);
        Random random;
        EXPECT_FALSE(AutoColors::choose(b, random).background) << w << "x" << h;
    }
}

// The choice draws x then y for 100 pixels from the shared generator, so the noise
// effect that draws next sees the sequence advanced by 200 steps.
TEST(AutoColors, DrawsTwoHundredNumbersFromTheGenerator) {
    Bitmap b(30, 30);
    Random used;
    used.setSeed(777);
    AutoColors::choose(b, used);
    Random expected;
    expected.setSeed(777);
    for (int i = 0; i < 200; ++i) {
        expected.below(2);
    }
    EXPECT_EQ(used.seed(), expected.seed());
}
