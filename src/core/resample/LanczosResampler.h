#pragma once

#include <vector>

#include "pixels/Bitmap.h"

namespace tavelin {

// Resamples a whole picture into a new one of another size with a separable Lanczos
// kernel of radius 3: rows first, then columns, in pieces of 128 destination columns by a
// run of destination rows on all cores, so that the rows filtered along x stay in the
// cache while they are filtered along y. Reducing widens the kernel by the scale factor (radius 3
// destination pixels), so the smaller picture does not alias; enlarging uses radius 3 source
// pixels. Taps beyond an edge read the nearest edge pixel. The source is only read; the result has
// depth 24 and 0 in the fourth byte, and its bytes do not depend on the thread count.
class LanczosResampler {
public:
    static constexpr int radius = 3;

    // The kernel: sinc(x) * sinc(x / 3) inside |x| < 3, 0 outside.
    static double kernel(double x);

    // The taps of one destination position along one axis: a window of source indices
    // inside 0..sourceSize-1, the weights of taps past an edge folded onto the edge
    // pixel, normalised to a sum of 1.
    struct Taps {
        int first = 0;
        std::vector<double> weights;
    };
    static Taps tapsFor(int destination, int sourceSize, int destinationSize);

    // Throws std::invalid_argument for an empty source or a size below 1; threads 0 uses
    // every core.
    static Bitmap resample(const Bitmap& source, int width, int height, int threads = 0);
    // The same over a window onto a larger picture (a slice), read in place.
    static Bitmap resample(const PixelView& source, int width, int height, int threads = 0);
};

} // namespace tavelin
