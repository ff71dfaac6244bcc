#pragma once

namespace tavelin {

// The zoom steps of the picture view. Step 0 is 100 %; each step up adds half the
// natural size (150 %, 200 %, ...), each step down multiplies by 0.8 (80 %, 64 %, ...).
class ViewZoom {
public:
    // Neither side of a zoomed view may pass this: the view never holds the zoomed
    // picture, but window-system sizes and pixel arithmetic must stay in range.
    static constexpr int maxSide = 1 << 20;

    struct Size {
        int width = 0;
        int height = 0;
        bool operator==(const Size&) const = default;
    };

    // Nearest integer, halves to the even neighbour (2.5 gives 2, 3.5 gives 4).
    static double roundHalfEven(double value);
    static int roundToInt(double value);

    // The size of a width x height picture shown at step.
    static Size zoomedSize(int width, int height, int step);
    // Whether step keeps the view between 1 x 1 and maxSide on each side.
    static bool isUsable(int width, int height, int step);
};

} // namespace tavelin
