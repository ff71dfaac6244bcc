/*
 * Pure arithmetic without state: elapsed time becomes a progress percentage, a progress fraction
 * becomes a source and a target rectangle, and a picture's size is fitted to a screen. progressAt
 * gives 4..100 while contractToMiddle takes 0..1, so the percentage has to be divided by 100 in
 * between.
 */
#include "browser/SlideTransition.h"

#include <algorithm>
#include <cmath>

namespace tavelin {

TransitionFrame SlideTransition::contractToMiddle(double width, double height, double p) {
    p = std::clamp(p, 0.0, 1.0);
    TransitionFrame frame;
    // At p = 0.5 a 100 × 80 picture gives source (25, 20, 50, 40) and target (-50, -40, 200, 160),
    // both centred on (50, 40).
    frame.source = {(1 - p) * width / 2, (1 - p) * height / 2, p * width, p * height};
    frame.target = {-(1 - p) * width, -(1 - p) * height, (3 - 2 * p) * width, (3 - 2 * p) * height};
    return frame;
}

int SlideTransition::progressAt(std::int64_t elapsedMs) {
    // The + 1 shows the first frame at once: 0..29 ms give 4, 30 ms gives 8, and from 720 ms on it
    // stays 100.
    const std::int64_t frame = std::max<std::int64_t>(elapsedMs, 0) / frameInterval + 1;
    return static_cast<int>(std::min<std::int64_t>(frame, frameCount)) * progressStep;
}

FittedSize SlideTransition::fitted(int width, int height, int boundsWidth, int boundsHeight) {
    if (width <= 0 || height <= 0)
        return {};
    boundsWidth = std::max(boundsWidth, 1);
    boundsHeight = std::max(boundsHeight, 1);
    if (width <= boundsWidth && height <= boundsHeight)
        return {width, height};
    // The side that limits the picture fills the bounds; the other follows the ratio.
    const double scale = std::min(static_cast<double>(boundsWidth) / width,
                                  static_cast<double>(boundsHeight) / height);
    // Rounding can reach 0 for a very thin picture: 4000 × 1 within 800 × 600 has scale 0.2, so
    // the height rounds to 0 and is raised to 1.
    const int w = std::clamp(static_cast<int>(std::lround(width * scale)), 1, boundsWidth);
    const int h = std::clamp(static_cast<int>(std::lround(height * scale)), 1, boundsHeight);
    return {w, h};
}

} // namespace tavelin
