/*
 * Checks a crop rectangle that is kept in picture pixels and shown in screen pixels. Drawing goes
 * through beginBand, extendBand and endBand; later changes go through press, drag and release,
 * where the pressed spot decides which sides move. rect() gives the picture side and viewRect()
 * the screen side, and the scale links the two. The tests fix the rounding, the two-pixel minimum
 * and the moment at which each side is updated.
 */
#include "crop/CropGeometry.h"

#include <gtest/gtest.h>

using tavelin::CropGeometry;
using Rect = CropGeometry::Rect;

namespace {

// The scale holds the factor for both axes and then its inverse for both, so the two pairs must
// agree: zoom(2.0) is 2, 2, 0.5, 0.5.
CropGeometry::Scale zoom(double factor) {
    return {factor, factor, 1.0 / factor, 1.0 / factor};
}

// A rectangle drawn as a rubber band at 100 % from (left, top) to (right, bottom).
CropGeometry drawn(int left, int top, int right, int bottom,
                   CropGeometry::Scale scale = zoom(1.0)) {
    CropGeometry crop;
    crop.setScale(scale);
    // The last two arguments are the screen position of the press. Zeros will do here because the
    // shown rectangle is placed anew from the picture coordinates afterwards.
    crop.beginBand(left, top, 0, 0);
    crop.extendBand(right, bottom);
    crop.endBand();
    return crop;
}

} // namespace

// Grips 1 to 4 are the corners top-left, bottom-right, bottom-left and top-right; 5 to 8 are the
// left, right, top and bottom sides; 9 is the inside. In a 20 x 20 rectangle the bands cover 0 to
// 3 and 17 to 19, so 4 and 16 already count as inside.
TEST(CropGeometry, FindsTheGripInTheOrderOfItsTests) {
    const struct {
        int x, y, expected;
    } cases[] = {
        {0, 0, 1},   {3, 3, 1},   {19, 19, 2}, {17, 17, 2}, {0, 19, 3},  {3, 17, 3}, {19, 0, 4},
        {17, 3, 4},  {0, 10, 5},  {3, 10, 5},  {19, 9, 6},  {17, 9, 6},  {10, 0, 7}, {10, 3, 7},
        {10, 19, 8}, {10, 17, 8}, {4, 4, 9},   {16, 16, 9}, {10, 10, 9},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CropGeometry::gripAt(c.x, c.y, 20, 20), c.expected) << c.x << "," << c.y;
    // In a rectangle narrower than the two bands the earlier test wins.
    EXPECT_EQ(CropGeometry::gripAt(2, 2, 4, 4), 1);
    // At a width of 1 the point lies in both the left and the right band, and the left side is
    // tested first.
    EXPECT_EQ(CropGeometry::gripAt(0, 20, 1, 40), 5);
}

TEST(CropGeometry, NormalisesARubberBandDrawnInAnyDirection) {
    // Left, top, width and height: 50 - 10 = 40 and 40 - 5 = 35.
    const Rect expected{10, 5, 40, 35};
    const struct {
        int fromX, fromY, toX, toY;
    } cases[] = {{10, 5, 50, 40}, {50, 40, 10, 5}, {50, 5, 10, 40}, {10, 40, 50, 5}};
    for (const auto& c : cases) {
        const CropGeometry crop = drawn(c.fromX, c.fromY, c.toX, c.toY);
        EXPECT_EQ(crop.rect(), expected) << c.fromX << "," << c.fromY;
        EXPECT_EQ(crop.viewRect(), expected);
    }
}

TEST(CropGeometry, ShowsABandDrawnUpAndLeftFromItsFarCorner) {
    CropGeometry crop;
    crop.setScale(zoom(1.5));
    crop.beginBand(10, 10, 15, 15);
    EXPECT_EQ(crop.viewRect(), (Rect{15, 15, 1, 1}));
    crop.extendBand(7, 5);
    // While the band is being drawn the size keeps its sign, measured from the press point. Only
    // the shown rectangle is turned round: 5 * 1.5 = 7.5 gives top 8, and -5 * 1.5 = -7.5 gives
    // height 8.
    EXPECT_EQ(crop.rect(), (Rect{10, 10, -3, -5}));
    // 7 * 1.5 = 10.5 and -3 * 1.5 = -4.5 round to the even neighbours.
    EXPECT_EQ(crop.viewRect(), (Rect{10, 8, 4, 8}));
}

// A band with no extent in one direction is empty too: 5,5 to 9,5 is 4 wide but 0 high.
TEST(CropGeometry, APressWithoutADragLeavesAnEmptyRectangle) {
    EXPECT_TRUE(drawn(5, 5, 5, 5).isEmpty());
    EXPECT_TRUE(drawn(5, 5, 9, 5).isEmpty());
    EXPECT_FALSE(drawn(5, 5, 6, 6).isEmpty());
}

TEST(CropGeometry, PlacesTheRectangleWithHalvesRoundedToEven) {
    const struct {
        Rect rect;
        double factor;
        Rect expected;
    } cases[] = {
        {{1, 3, 5, 7}, 1.5, {2, 4, 8, 10}},
        {{1, 3, 5, 7}, 0.5, {0, 2, 2, 4}},
        {{10, 20, 30, 40}, 2.0, {20, 40, 60, 80}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CropGeometry::placement(c.rect, zoom(c.factor)), c.expected) << c.factor;
}

TEST(CropGeometry, ZoomingKeepsTheRectangleOverTheSamePictureArea) {
    CropGeometry crop = drawn(10, 20, 40, 60);
    crop.setScale(zoom(2.0));
    EXPECT_EQ(crop.viewRect(), (Rect{20, 40, 60, 80}));
    EXPECT_EQ(crop.rect(), (Rect{10, 20, 30, 40}));
    crop.hide();
    crop.setScale(zoom(1.0));
    EXPECT_EQ(crop.viewRect(), (Rect{20, 40, 60, 80})) << "a hidden rectangle is not placed";
}

TEST(CropGeometry, HandlesMoveTheirSidesByPicturePixels) {
    // Rectangle 10,10 30 x 20; each row presses a grip and drags by (dx, dy) screen pixels.
    const struct {
        const char* what;
        double factor;
        int pressX, pressY; // inside the shown rectangle
        int dx, dy;
        Rect expected;
    } cases[] = {
        {"right edge at 200 % follows the pointer", 2.0, 59, 20, 20, 0, {10, 10, 40, 20}},
        {"bottom edge at 200 %", 2.0, 20, 39, 0, -20, {10, 10, 30, 10}},
        {"top-left corner", 1.0, 0, 0, 5, -5, {15, 5, 25, 25}},
        {"bottom-right corner", 1.0, 29, 19, -4, 6, {10, 10, 26, 26}},
        {"bottom-left corner", 1.0, 1, 18, 3, 3, {13, 10, 27, 23}},
        {"top-right corner", 1.0, 28, 2, 3, 3, {10, 13, 33, 17}},
        {"left edge stops 2 pixels from the right", 1.0, 0, 10, 29, 0, {10, 10, 30, 20}},
        {"left edge may reach 2 pixels", 1.0, 0, 10, 28, 0, {38, 10, 2, 20}},
        {"right edge cannot pass the left", 1.0, 29, 10, -40, 0, {10, 10, 30, 20}},
        {"a blocked side leaves the other corner side free", 1.0, 0, 0, 40, 5, {10, 15, 30, 15}},
    };
    for (const auto& c : cases) {
        CropGeometry crop = drawn(10, 10, 40, 30);
        crop.setScale(zoom(c.factor));
        bool mark = false;
        // The grip comes from the position inside the shown rectangle, while dragging is measured
        // from the pointer position 500, 500. The mark has to be false, or this press would only
        // clear it.
        crop.press(c.pressX, c.pressY, 500, 500, true, mark);
        crop.drag(500 + c.dx, 500 + c.dy);
        crop.release();
        EXPECT_EQ(crop.rect(), c.expected) << c.what;
        EXPECT_EQ(crop.viewRect(), CropGeometry::placement(c.expected, zoom(c.factor))) << c.what;
    }
}

TEST(CropGeometry, ALeftEdgeDraggedTooFarStopsWhereItWasLast) {
    CropGeometry crop = drawn(10, 10, 40, 30);
    bool mark = false;
    crop.press(0, 10, 0, 0, true, mark);
    // Each distance counts from the press, not from the previous drag. 28 is the last one
    // accepted, and 29 and 40 leave the left edge at 38.
    for (int dx : {10, 28, 29, 40})
        crop.drag(dx, 0);
    EXPECT_EQ(crop.rect(), (Rect{38, 10, 2, 20}));
}

TEST(CropGeometry, AMoveTakesEffectOnRelease) {
    CropGeometry crop = drawn(10, 10, 40, 30);
    crop.setScale(zoom(2.0));
    bool mark = false;
    EXPECT_EQ(crop.press(30, 20, 100, 100, true, mark), 9);
    EXPECT_TRUE(crop.moving());
    // 30 right and 10 up on screen takes the shown corner from 20, 20 to 50, 10. At 200 % the
    // release turns that into 25, 5 in the picture.
    crop.drag(130, 90);
    EXPECT_EQ(crop.viewRect(), (Rect{50, 10, 60, 40}));
    EXPECT_EQ(crop.rect(), (Rect{10, 10, 30, 20})) << "not before the release";
    crop.release();
    EXPECT_FALSE(crop.moving());
    EXPECT_EQ(crop.rect(), (Rect{25, 5, 30, 20}));
}

TEST(CropGeometry, TheFirstPressAfterARegionSaveOnlyClearsTheMark) {
    CropGeometry crop = drawn(10, 10, 40, 30);
    bool mark = true;
    // The mark is passed by reference and used up here. No move starts, so the drag and release
    // that follow must have no effect.
    crop.press(15, 10, 0, 0, true, mark);
    EXPECT_FALSE(mark);
    EXPECT_FALSE(crop.moving());
    crop.drag(20, 20);
    crop.release();
    EXPECT_EQ(crop.rect(), (Rect{10, 10, 30, 20}));
}

TEST(CropGeometry, OtherButtonsOnlyChooseTheGrip) {
    CropGeometry crop = drawn(10, 10, 40, 30);
    bool mark = true;
    // The fifth argument says whether the press may start a drag. With false the grip is still
    // returned, but the mark stays set for a later press.
    EXPECT_EQ(crop.press(15, 10, 0, 0, false, mark), 9);
    EXPECT_FALSE(crop.moving());
    EXPECT_TRUE(mark);
    EXPECT_EQ(crop.press(0, 10, 0, 0, false, mark), 5);
}
