/*
 * Checks the byte layout of a pixel in memory and how a rectangle reaching past the picture is
 * copied.
 */
#include "pixels/Bitmap.h"

#include <gtest/gtest.h>

using tavelin::Bitmap;

TEST(Bitmap, KeepsPixelsInBlueGreenRedFourthByteOrder) {
    Bitmap b(2, 1);
    b.setPixel(1, 0, 0x11223344u);
    // Four bytes a pixel, so this is where pixel 1 begins.
    const std::uint8_t* p = b.row(0) + 4;
    EXPECT_EQ(p[0], 0x44);
    EXPECT_EQ(p[1], 0x33);
    EXPECT_EQ(p[2], 0x22);
    EXPECT_EQ(p[3], 0x11); // the fourth byte is data and survives
    EXPECT_EQ(b.pixel(1, 0), 0x11223344u);
}

TEST(Bitmap, CopyRectFillsOutsidePartsAndKeepsDepth) {
    Bitmap b(3, 2);
    b.fill(0x00010203u);
    b.setDepth(24);
    // Right and bottom are exclusive: 2 − (−1) = 3 wide, 3 − 1 = 2 high.
    const Bitmap part = b.copyRect(-1, 1, 2, 3, 0x00FFFFFFu);
    ASSERT_EQ(part.width(), 3);
    ASSERT_EQ(part.height(), 2);
    EXPECT_EQ(part.depth(), 24);
    EXPECT_EQ(part.pixel(0, 0), 0x00FFFFFFu); // left of the picture
    EXPECT_EQ(part.pixel(1, 0), 0x00010203u);
    EXPECT_EQ(part.pixel(2, 0), 0x00010203u);
    EXPECT_EQ(part.pixel(1, 1), 0x00FFFFFFu); // below the picture
}
