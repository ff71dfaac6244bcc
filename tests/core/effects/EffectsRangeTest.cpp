/*
 * Tests how TEffects divides a picture into cells and what it builds on that division. ScanRange
 * reports a pixel together with the number and rectangle of its cell, and scanRanges gathers these
 * reports in a map for the tests to look up. Pixelate and RoughBlur then average over the same
 * cells. The remaining tests check the arithmetic for fitting, clipping and cropping sizes, which
 * also serves to fit masks to a picture.
 */
#include "effects/TEffects.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>

#include "EffectsTestSupport.h"

using namespace tavelin;
using tavelin::testing::byteAt;
using tavelin::testing::randomBitmap;

namespace {

struct Reported {
    int index;
    TRect rect;
};

// Every pixel ScanRange reports, by (column, row).
std::map<std::pair<int, int>, Reported> scanRanges(TEffects& fx, Bitmap& b, TSize cell) {
    std::map<std::pair<int, int>, Reported> seen;
    fx.OnScanRange = [&seen](TPixelRef, int& x, int& y, int index, TRect rect, void*, bool&) {
        // x arrives as a byte offset and is divided by 4 to give the column. A pixel reported
        // twice would overwrite its first entry, so the size of the map counts distinct pixels.
        seen[{x / 4, y}] = {index, rect};
    };
    EXPECT_TRUE(fx.ScanRange(b, cell, nullptr));
    // The handler holds a reference to the local map, so it must not stay in fx after this
    // function returns.
    fx.OnScanRange = nullptr;
    return seen;
}

TEST(EffectsScanRange, EllipseCornersBelongToNoRangeOrToRangeZero) {
    for (bool transparent : {true, false}) {
        TEffects fx;
        fx.RangeType = TRangeType::rtEllipse;
        fx.TransparentRange = transparent;
        Bitmap b(16, 8);
        const auto seen = scanRanges(fx, b, {8, 8});
        // When ranges are not transparent, number 0 is taken by the pixels outside the shapes, and
        // the first cell becomes 1.
        const int first = transparent ? 0 : 1;
        for (int cell = 0; cell < 2; ++cell) {
            const int left = 8 * cell;
            EXPECT_EQ(seen.at({left + 4, 4}).index, first + cell);
            for (auto corner : {std::pair{left, 0}, {left + 7, 0}, {left, 7}, {left + 7, 7}}) {
                if (transparent) {
                    EXPECT_EQ(seen.count(corner), 0u) << corner.first << "," << corner.second;
                } else {
                    ASSERT_EQ(seen.count(corner), 1u);
                    EXPECT_EQ(seen.at(corner).index, 0);
                    // Number 0 is shared by the corners of both cells, but the rectangle still
                    // tells which cell a corner lies in.
                    EXPECT_EQ(seen.at(corner).rect.Left, left); // its own cell
                }
            }
        }
    }
}

TEST(EffectsScanRange, PartialCellsCount) {
    TEffects fx;
    Bitmap b(10, 10);
    const auto seen = scanRanges(fx, b, {4, 4});
    std::set<int> indices;
    for (const auto& [where, r] : seen) {
        indices.insert(r.index);
    }
    // Ten pixels in cells of four need three columns and three rows, the last ones only two pixels
    // wide or high, so the numbers run from 0 to 8.
    EXPECT_EQ(indices, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(seen.size(), 100u);
    const TRect last = seen.at({9, 9}).rect;
    // The rectangle keeps the full cell size and reaches past the picture's edge at 10. Right and
    // Bottom are exclusive, so code that uses it to address pixels has to clip it first.
    EXPECT_EQ(std::tie(last.Left, last.Top, last.Right, last.Bottom), std::tuple(8, 8, 12, 12));
    EXPECT_EQ(seen.at({9, 9}).index, 8);
}

TEST(EffectsScanRange, EveryShapeStaysInsideItsCell) {
    // Cells with and without room for the margin, partial cells at the edges.
    const TSize cells[] = {{7, 5}, {3, 3}, {12, 9}, {1, 1}};
    // Shapes are tried by number, so a range type added above 10 is covered only if this bound is
    // raised.
    for (int type = 0; type <= 10; ++type) {
        for (TSize cell : cells) {
            TEffects fx;
            fx.RangeType = static_cast<TRangeType>(type);
            Bitmap b(23, 17);
            // Rounds up so that a partial cell counts as a column: for width 7, (23 + 6) / 7 = 4.
            // Numbers run row by row, so the remainder by columns gives the cell's column and the
            // quotient its row.
            const int columns = (23 + cell.Width - 1) / cell.Width;
            for (const auto& [where, r] : scanRanges(fx, b, cell)) {
                const int cellLeft = (r.index % columns) * cell.Width;
                const int cellTop = (r.index / columns) * cell.Height;
                EXPECT_GE(where.first, cellLeft) << "type " << type;
                EXPECT_LT(where.first, cellLeft + cell.Width) << "type " << type;
                EXPECT_GE(where.second, cellTop) << "type " << type;
                EXPECT_LT(where.second, cellTop + cell.Height) << "type " << type;
                EXPECT_EQ(r.rect.Left, cellLeft);
                EXPECT_EQ(r.rect.Top, cellTop);
            }
        }
    }
}

TEST(EffectsScanRange, MoreCellsThanIndexColoursAreRefused) {
    // 4096 x 4096 cells of one pixel: one more than the 24-bit indices below white.
    TEffects fx;
    Bitmap b(4096, 4096);
    int calls = 0;
    fx.OnScanRange = [&calls](TPixelRef, int&, int&, int, TRect, void*, bool&) { ++calls; };
    EXPECT_FALSE(fx.ScanRange(b, {1, 1}, nullptr));
    EXPECT_FALSE(fx.Pixelate(b, AllChannels, {1, 1}));
    // The refusal has to come before the first report, so that a handler does not see a part of a
    // scan that cannot be finished.
    EXPECT_EQ(calls, 0);
}

TEST(EffectsScanRange, FrameCoversTheBorderOnly) {
    TEffects fx;
    fx.RangeType = TRangeType::rtFrame;
    Bitmap b(5, 4);
    const auto seen = scanRanges(fx, b, {5, 4});
    EXPECT_EQ(seen.size(), 14u); // 20 pixels minus the 3 x 2 inside
    EXPECT_EQ(seen.count({2, 1}), 0u);
}

TEST(EffectsScanRange, MarginInsetsShapesOnlyWhereTheCellHasRoom) {
    TShapePoints shape;
    shape.Left = 10;
    shape.Top = 20;
    shape.Width = 10;
    shape.Height = 4; // not more than twice the margin: no inset vertically
    shape.SetShape(0);
    // Horizontally the margin of 2 turns 10..20 into 12..18, with the tip in the middle at 15. The
    // height 4 is exactly twice the margin, so the vertical range stays 20..24.
    const TPoints expected = {{15, 20}, {18, 24}, {12, 24}};
    EXPECT_EQ(shape.Points, expected);
    shape.SetShape(6); // unknown: points stay
    EXPECT_EQ(shape.Points, expected);
}

TEST(EffectsPixelate, FillsEachRectWithItsTruncatedMean) {
    TEffects fx;
    Bitmap b = randomBitmap(4, 4, 11);
    const Bitmap before = b;
    ASSERT_TRUE(fx.Pixelate(b, AllChannels, {2, 2}));
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Integer division finds the top left pixel of the 2 x 2 cell: x = 3 gives 2. The sums
            // are read from before, because b already holds the averages.
            const int bx = x / 2 * 2, by = y / 2 * 2;
            for (int c = 0; c < 4; ++c) {
                const int sum = byteAt(before, bx, by, c) + byteAt(before, bx + 1, by, c) +
                                byteAt(before, bx, by + 1, c) + byteAt(before, bx + 1, by + 1, c);
                EXPECT_EQ(byteAt(b, x, y, c), sum / 4);
            }
        }
    }
}

TEST(EffectsPixelate, OutsideTheShapesPixelsStayWhenRangesAreTransparent) {
    TEffects fx;
    fx.RangeType = TRangeType::rtEllipse;
    Bitmap b = randomBitmap(8, 8, 12);
    const Bitmap before = b;
    ASSERT_TRUE(fx.Pixelate(b, AllChannels, {8, 8}));
    EXPECT_EQ(b.pixel(0, 0), before.pixel(0, 0));
    // This relies on the random pixel differing from the mean of its shape, so another seed could
    // in principle fail here without any change in Pixelate.
    EXPECT_NE(b.pixel(3, 3), before.pixel(3, 3));
    EXPECT_EQ(b.pixel(3, 3), b.pixel(4, 4));
    // A cell without width is refused.
    EXPECT_FALSE(fx.Pixelate(b, AllChannels, {0, 3}));
}

TEST(EffectsRoughBlur, AveragesNeighbouringCellsAlongTheLinearIndex) {
    // One row of four 1 x 1 cells, radius 1 without the row step: the indices
    // k = i - 4, i, i + 4 each bring j = k - 1 .. k + 1, so windows wrap past the ends.
    TEffects fx;
    Bitmap b(4, 1);
    const std::uint8_t blues[] = {0, 30, 60, 90};
    for (int x = 0; x < 4; ++x) {
        b.setPixel(x, 0, blues[x]);
    }
    // Radius 1, no row step, channel 0.
    ASSERT_TRUE(fx.RoughBlurChannel(b, {1, 1}, 1, false, 0));
    // Cell 0 reaches j = -5..-3, -1..1 and 3..5, of which 0, 1 and 3 exist: (0 + 30 + 90) / 3 =
    // 40. Cell 3 likewise finds 0, 2 and 3: (0 + 60 + 90) / 3 = 50. Indices outside 0..3 count
    // neither in the sum nor in the divisor.
    const std::uint8_t expected[] = {40, 30, 60, 50};
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(byteAt(b, x, 0, 0), expected[x]) << x;
    }
}

TEST(EffectsRoughBlur, RadiusZeroIsPixelateAlsoWithTheRowStep) {
    for (bool rowStep : {false, true}) {
        TEffects fx;
        Bitmap a = randomBitmap(9, 7, 13), b = a;
        // With radius 0 the window is the cell itself, whatever the row step. Seven rows in cells
        // of two leave a partial last row, which both methods must average alike.
        ASSERT_TRUE(fx.RoughBlur(a, AllChannels, {3, 2}, 0, rowStep));
        ASSERT_TRUE(fx.Pixelate(b, AllChannels, {3, 2}));
        EXPECT_EQ(a, b);
    }
}

TEST(EffectsPlacement, FitAspectShrinksTheBoxToThePicture) {
    struct Case {
        TSize picture, box;
        bool result;
        TSize expected;
    };
    // The tighter side decides: 200 x 100 in a 50 x 50 box gives the height 50 * 100 / 200 = 25.
    // For 1000 x 1 the height 10 * 1 / 1000 truncates to 0, so the result is false, yet the box
    // has already been changed. A box that is empty from the start is left alone.
    const Case cases[] = {
        {{200, 100}, {50, 50}, true, {50, 25}}, {{100, 200}, {50, 50}, true, {25, 50}},
        {{30, 30}, {50, 20}, true, {20, 20}},   {{1000, 1}, {10, 10}, false, {10, 0}},
        {{10, 10}, {0, 5}, false, {0, 5}},
    };
    for (const Case& c : cases) {
        TEffects fx;
        TSize box = c.box;
        EXPECT_EQ(fx.FitAspect(c.picture, box), c.result);
        EXPECT_EQ(box.Width, c.expected.Width);
        EXPECT_EQ(box.Height, c.expected.Height);
    }
}

TEST(EffectsPlacement, ClipPlacementCutsAtEveryEdge) {
    struct Case {
        TSize size;
        int x, y;
        TSize clipped;
        int cx, cy;
    };
    // The target is 20 x 12. At -3, -4 a 10 x 10 piece loses three columns and four rows and moves
    // to 0, 0; at 15, 5 it keeps 5 x 7.
    const Case cases[] = {
        {{10, 10}, -3, -4, {7, 6}, 0, 0},  {{10, 10}, 15, 5, {5, 7}, 15, 5},
        {{10, 10}, 25, 0, {0, 10}, 25, 0}, {{10, 10}, -20, 0, {0, 10}, 0, 0},
        {{4, 4}, 2, 2, {4, 4}, 2, 2},      {{20, 3}, 5, 9, {15, 3}, 5, 9},
    };
    for (const Case& c : cases) {
        TEffects fx;
        TSize size = c.size;
        int x = c.x, y = c.y;
        // The result is true even when the piece lies wholly outside, so a caller has to look for
        // a width or height of 0.
        EXPECT_TRUE(fx.ClipPlacement(size, {20, 12}, x, y));
        EXPECT_EQ(size.Width, c.clipped.Width) << c.x << "," << c.y;
        EXPECT_EQ(size.Height, c.clipped.Height) << c.x << "," << c.y;
        EXPECT_EQ(x, c.cx);
        EXPECT_EQ(y, c.cy);
    }
}

TEST(EffectsPlacement, CropToTargetTakesThePartInsideTheTarget) {
    TEffects fx;
    const Bitmap source = randomBitmap(6, 5, 14);
    Bitmap target;
    int x = -2, y = 1;
    // At x = -2 the first two source columns fall outside, so target column 0 is source column 2,
    // and the width is cut to the 3 columns available. At y = 1 two rows are left.
    ASSERT_TRUE(fx.CropToTarget(source, target, {3, 3}, x, y));
    ASSERT_EQ(target.width(), 3);
    ASSERT_EQ(target.height(), 2);
    EXPECT_EQ(target.pixel(0, 0), source.pixel(2, 0));
    EXPECT_EQ(target.pixel(2, 1), source.pixel(4, 1));
}

TEST(EffectsMasks, FitMaskCentresOrStretches) {
    TEffects fx;
    fx.OutsideColor = {1, 2, 3, 4};
    fx.MaskBitmap = Bitmap(2, 2);
    fx.MaskBitmap.fill(0xFFFFFFFFu);
    Bitmap mask;
    // The spare width 4 - 2 is halved, so the mask starts at column 1 and columns 0 and 3 take
    // OutsideColor, whose bytes 1, 2, 3, 4 read as 0x04030201.
    ASSERT_TRUE(fx.FitMask(mask, {4, 2}, false)); // wider: centred, sides outside
    EXPECT_EQ(mask.pixel(0, 0), 0x04030201u);
    EXPECT_EQ(mask.pixel(1, 0), 0xFFFFFFFFu);
    EXPECT_EQ(mask.pixel(2, 1), 0xFFFFFFFFu);
    EXPECT_EQ(mask.pixel(3, 1), 0x04030201u);
    ASSERT_TRUE(fx.FitMask(mask, {4, 2}, true));
    EXPECT_EQ(mask.pixel(0, 0), 0xFFFFFFFFu);

    fx.MaskBitmap = Bitmap(4, 4);
    fx.MaskBitmap.setPixel(1, 1, 0x12345678u);
    // The same halving works the other way: (4 - 2) / 2 = 1, so pixel (1, 1) of the mask lands at
    // (0, 0).
    ASSERT_TRUE(fx.FitMask(mask, {2, 2}, false)); // smaller: the middle part
    EXPECT_EQ(mask.pixel(0, 0), 0x12345678u);

    // Unlike FitMask, which fills the bitmap passed to it, this changes MaskBitmap itself.
    ASSERT_TRUE(fx.SetMaskSize({3, 1}, true));
    EXPECT_EQ(fx.MaskBitmap.width(), 3);
    EXPECT_EQ(fx.MaskBitmap.height(), 1);
}

TEST(EffectsMasks, CopyMaskPartTakesTheClippedPart) {
    TEffects fx;
    fx.MaskBitmap = randomBitmap(8, 8, 15);
    Bitmap part;
    // A 5 x 5 part placed at 6, -2 on an 8 x 8 area keeps columns 6 and 7 and rows 0 to 2, which
    // gives 2 x 3.
    ASSERT_TRUE(fx.CopyMaskPart(part, {5, 5}, {8, 8}, 6, -2));
    ASSERT_EQ(part.width(), 2);
    ASSERT_EQ(part.height(), 3);
    EXPECT_EQ(part.pixel(0, 0), fx.MaskBitmap.pixel(6, 0));
    EXPECT_EQ(part.pixel(1, 2), fx.MaskBitmap.pixel(7, 2));
}

TEST(EffectsPlacement, StretchAndResizeFitKeepTheAspect) {
    TEffects fx;
    Bitmap b = randomBitmap(40, 20, 16);
    b.setDepth(24);
    Bitmap out;
    // 40 x 20 in a box of 10 x 10 becomes 10 x 5, and the depth of 24 carries over to the output.
    ASSERT_TRUE(fx.StretchFit(b, out, {10, 10}));
    EXPECT_EQ(out.width(), 10);
    EXPECT_EQ(out.height(), 5);
    EXPECT_EQ(out.depth(), 24);
    // Works in place: b itself becomes 20 x 10, so the refused call after it already sees the
    // smaller picture.
    ASSERT_TRUE(fx.ResizeFit(b, {20, 20}));
    EXPECT_EQ(b.width(), 20);
    EXPECT_EQ(b.height(), 10);
    EXPECT_FALSE(fx.ResizeFit(b, {0, 20}));
}

} // namespace
