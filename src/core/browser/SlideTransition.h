#pragma once

#include <cstdint>

namespace tavelin {

// A rectangle with fractional edges, as the transition scales between them.
struct TransitionRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;

    bool operator==(const TransitionRect&) const = default;
};

// One frame of a transition: the part of the new picture to take (in the picture's own
// pixels) and where to draw it (relative to the top-left corner of the picture's place).
struct TransitionFrame {
    TransitionRect source;
    TransitionRect target;
};

struct FittedSize {
    int width = 0;
    int height = 0;

    bool operator==(const FittedSize&) const = default;
};

// The slideshow's timing and the geometry of its one transition, "appear and contract to
// middle": the new picture starts strongly magnified about its centre and contracts to
// its normal size.
class SlideTransition {
public:
    // A transition is 25 frames, progress 4, 8 ... 100, one every 30 ms.
    static constexpr int frameCount = 25;
    static constexpr int progressStep = 4;
    static constexpr int frameInterval = 30;
    // One picture every 3 seconds, counted from the start of each transition.
    static constexpr int slideInterval = 3000;

    // The frame at progress p (0..1) of a picture width × height shown at its place: the
    // centre part p·width × p·height stretched over (3 − 2p)·width × (3 − 2p)·height,
    // whose top-left corner lies at (−(1 − p)·width, −(1 − p)·height). The source is
    // measured in the picture's pixels, the target in the place's; when the two differ
    // (a picture drawn at another size) call it once for each size.
    static TransitionFrame contractToMiddle(double width, double height, double p);

    // Progress 4..100 of the frame due elapsedMs after the transition started. Frames
    // that fell behind are skipped: the clock, not the number of frames drawn, decides.
    static int progressAt(std::int64_t elapsedMs);

    // The size at which a picture is shown on a screen: shrunk to fit with its aspect
    // ratio when it is larger, its own size otherwise; never enlarged, never below 1 × 1.
    static FittedSize fitted(int width, int height, int boundsWidth, int boundsHeight);
};

} // namespace tavelin
