/*
 * Checks the zoom arithmetic as plain functions of a natural size and a step: rounding, the size
 * at a step, and which steps are accepted. A step up adds half the natural size, and a step down
 * multiplies by 0.8.
 */
#include "pixels/ViewZoom.h"

#include <gtest/gtest.h>

using tavelin::ViewZoom;

TEST(ViewZoom, RoundsHalvesToTheEvenNeighbour) {
    const struct {
        double value;
        // Adding a half and truncating would fail here: 2.5 would give 3 and 0.5 would give 1.
        int expected;
    } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {409.6, 410}, {307.2, 307}, {0.5, 0}, {1.5, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(ViewZoom::roundToInt(c.value), c.expected) << c.value;
}

TEST(ViewZoom, SizesA640By480PictureLikeTheWorkedExample) {
    const struct {
        int step;
        // Step 6 gives 640 * (1 + 6 / 2) = 2560; step -2 gives 640 * 0.64 = 409.6, rounded to 410.
        ViewZoom::Size expected;
    } cases[] = {{0, {640, 480}},  {1, {960, 720}},  {2, {1280, 960}}, {-1, {512, 384}},
                 {-2, {410, 307}}, {-3, {328, 246}}, {6, {2560, 1920}}};
    for (const auto& c : cases)
        EXPECT_EQ(ViewZoom::zoomedSize(640, 480, c.step), c.expected) << "step " << c.step;
}

TEST(ViewZoom, ZoomingOutAndBackInReturnsToTheNaturalSize) {
    int step = 0;
    for (int i = 0; i < 3; ++i)
        --step;
    for (int i = 0; i < 3; ++i)
        ++step;
    EXPECT_EQ(ViewZoom::zoomedSize(637, 479, step), (ViewZoom::Size{637, 479}));
}

TEST(ViewZoom, RefusesStepsThatEmptyTheViewOrOutgrowItsLimit) {
    // 100 pixels round to 0 after 24 steps down (100 * 0.8^24 = 0.47).
    EXPECT_TRUE(ViewZoom::isUsable(100, 100, -20));
    EXPECT_FALSE(ViewZoom::isUsable(100, 100, -24));
    EXPECT_FALSE(ViewZoom::isUsable(1, 1, -4)); // 0.4096 rounds to 0
    EXPECT_TRUE(ViewZoom::isUsable(1, 1, -3));  // 0.512 rounds to 1
    EXPECT_TRUE(ViewZoom::isUsable(6000, 4000, 6));
    EXPECT_FALSE(ViewZoom::isUsable(6000, 4000, 400));
    EXPECT_FALSE(ViewZoom::isUsable(0, 10, 0));
    // The size would be about 10^10, beyond an int, so it must be refused and not wrap.
    EXPECT_FALSE(ViewZoom::isUsable(10, 10, 2000000000));
}
