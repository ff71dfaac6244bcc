#pragma once

#include <cstdint>
#include <optional>

#include "pixels/Bitmap.h"
#include "util/Random.h"

namespace tavelin {

// The overlay and page colours picked for a new picture, in the 00BBGGRR layout.
struct AutoColorChoice {
    std::uint32_t line = 0;
    std::uint32_t selection = 0;
    // The page background, or nothing when the picture is too small to sample its edges
    // (the page keeps the colour it has).
    std::optional<std::uint32_t> background;
};

// Picks grid colours that stand out against a picture: black lines with a red selection
// over a light picture, white lines with a yellow selection over a dark one, judged from
// 100 random pixels; and a page background from the ten left pixels of the top and bottom
// rows.
class AutoColors {
public:
    static AutoColorChoice choose(const Bitmap& picture, Random& random);
};

} // namespace tavelin
