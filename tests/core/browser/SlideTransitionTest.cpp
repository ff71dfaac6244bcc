/*
 * Checks the arithmetic of the slide show's transition without drawing anything. One group of
 * tests checks the source and target rectangles for a progress p from 0 to 1, another the progress
 * in percent for the elapsed milliseconds, and the last the size of a picture on the screen.
 */
#include "browser/SlideTransition.h"

#include <gtest/gtest.h>

using tavelin::FittedSize;
using tavelin::SlideTransition;
using tavelin::TransitionRect;

namespace {

// Compares the four sides to within a few rounding steps and names p, so a failure shows which
// case of a loop it came from.
void expectNear(const TransitionRect& actual, const TransitionRect& expected, double p) {
    EXPECT_DOUBLE_EQ(actual.left, expected.left) << "p " << p;
    EXPECT_DOUBLE_EQ(actual.top, expected.top) << "p " << p;
    EXPECT_DOUBLE_EQ(actual.width, expected.width) << "p " << p;
    EXPECT_DOUBLE_EQ(actual.height, expected.height) << "p " << p;
}

} // namespace

TEST(SlideTransition, ContractsTheCentreOfTheNewPictureToItsPlace) {
    // A 400 x 300 picture: the centre p·w × p·h over (3 − 2p)·w × (3 − 2p)·h at
    // (−(1 − p)·w, −(1 − p)·h).
    const struct {
        // For p = 0.5 the source is 200 x 150 at (100, 75), and the target is (3 − 1) · 400 = 800
        // by 600 at (−200, −150).
        double p;
        TransitionRect source;
        TransitionRect target;
    } cases[] = {
        {0.0, {200, 150, 0, 0}, {-400, -300, 1200, 900}},
        {0.5, {100, 75, 200, 150}, {-200, -150, 800, 600}},
        {1.0, {0, 0, 400, 300}, {0, 0, 400, 300}},
    };
    for (const auto& c : cases) {
        const auto frame = SlideTransition::contractToMiddle(400, 300, c.p);
        expectNear(frame.source, c.source, c.p);
        expectNear(frame.target, c.target, c.p);
    }
}

TEST(SlideTransition, KeepsTheMagnifiedPartCentredOnThePicture) {
    // Steps of 4 percent visit the 25 frames from 4 to 100. The middle of a 640 x 480 picture is
    // (320, 240).
    for (int progress = 4; progress <= 100; progress += 4) {
        const double p = progress / 100.0;
        const auto frame = SlideTransition::contractToMiddle(640, 480, p);
        EXPECT_DOUBLE_EQ(frame.source.left + frame.source.width / 2, 320) << progress;
        EXPECT_DOUBLE_EQ(frame.target.left + frame.target.width / 2, 320) << progress;
        EXPECT_DOUBLE_EQ(frame.target.top + frame.target.height / 2, 240) << progress;
    }
}

TEST(SlideTransition, TheClockChoosesTheFrameSoLateFramesAreSkipped) {
    // Each full 30 ms adds 4 percent to the first 4: 95 ms holds three intervals, so (3 + 1) · 4 =
    // 16. Negative times count as the start, and late ones stay at 100.
    const struct {
        long long elapsed;
        int progress;
    } cases[] = {{-5, 4}, {0, 4}, {29, 4}, {30, 8}, {95, 16}, {719, 96}, {720, 100}, {5000, 100}};
    for (const auto& c : cases)
        EXPECT_EQ(SlideTransition::progressAt(c.elapsed), c.progress) << c.elapsed << " ms";
    // 25 frames 30 ms apart: the last one is due 720 ms in, the transition ends by 750.
    EXPECT_EQ(SlideTransition::frameCount * SlideTransition::frameInterval, 750);
}

TEST(SlideTransition, ShrinksLargePicturesToTheScreenAndNeverEnlarges) {
    // The smaller ratio wins: for 6000 x 4000 that is 1080 / 4000 = 0.27, which gives 1620 x 1080.
    // For 100000 x 1 the height would be about 0.02 and is raised to 1, but a picture with a zero
    // side gives 0 x 0.
    const struct {
        int width, height;
        FittedSize expected;
    } cases[] = {
        {6000, 4000, {1620, 1080}}, // height limits
        {4000, 1000, {1920, 480}},  // width limits
        {800, 600, {800, 600}},     // smaller: kept
        {1920, 1080, {1920, 1080}}, // exactly the screen
        {100000, 1, {1920, 1}},     // never below one pixel
        {0, 10, {0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SlideTransition::fitted(c.width, c.height, 1920, 1080), c.expected)
            << c.width << " x " << c.height;
}
