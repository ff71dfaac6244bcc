#include "pixels/ViewZoom.h"

#include <cfenv>
#include <cmath>
#include <cstdlib>

namespace tavelin {

double ViewZoom::roundHalfEven(double value) {
    // std::nearbyint follows the rounding mode; make the halves-to-even mode explicit.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double result = std::nearbyint(value);
    std::fesetround(saved);
    return result;
}

int ViewZoom::roundToInt(double value) {
    const double r = roundHalfEven(value);
    if (r >= 2147483647.0)
        return 2147483647;
    if (r <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(r);
}

namespace {

double zoomedSide(int side, int step) {
    if (step >= 0)
        return side + side * 0.5 * step;
    double value = side;
    for (int i = 0; i < -step; ++i) {
        value *= 0.8;
        if (value < 0.25) // already rounds to 0; more steps change nothing
            break;
    }
    return value;
}

} // namespace

ViewZoom::Size ViewZoom::zoomedSize(int width, int height, int step) {
    return {roundToInt(zoomedSide(width, step)), roundToInt(zoomedSide(height, step))};
}

bool ViewZoom::isUsable(int width, int height, int step) {
    if (width <= 0 || height <= 0)
        return false;
    if (std::abs(step) > 4 * maxSide) // far beyond any usable step; keeps the loop short
        return false;
    const Size size = zoomedSize(width, height, step);
    return size.width >= 1 && size.height >= 1 && size.width <= maxSide && size.height <= maxSide;
}

} // namespace tavelin
