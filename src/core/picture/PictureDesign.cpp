/*
 * Tells whether a design offers any cut line or slice detail worth taking, by testing its guides
 * and user slices against the picture's borders.
 */
#include "picture/PictureDesign.h"

#include <algorithm>

namespace tavelin {

bool PictureDesign::empty() const {
    // The frame takes every position at or past the picture's borders.
    auto inside = [](int position, int size) { return position > 0 && position < size - 1; };
    // Moves a position outside the picture to the first or last pixel.
    auto onFrame = [](int position, int size) {
        return position <= 0 ? 0 : position >= size - 1 ? size - 1 : position;
    };
    const bool guided = std::any_of(guides.begin(), guides.end(), [&](const DesignGuide& g) {
        return inside(g.position, g.vertical ? width : height);
    });
    const bool sliced = std::any_of(slices.begin(), slices.end(), [&](const DesignSlice& s) {
        // In a picture 100 wide, a slice from 120 to 150 has both edges moved to 99, so it has no
        // width left.
        if (!s.userMade || onFrame(s.right, width) <= onFrame(s.left, width) ||
            onFrame(s.bottom, height) <= onFrame(s.top, height)) {
            return false; // an automatic slice, or one outside the picture
        }
        // A slice over the whole picture has no edge inside, so it counts only through its
        // details.
        return inside(s.left, width) || inside(s.right, width) || inside(s.top, height) ||
               inside(s.bottom, height) || s.noImage || !s.name.empty() || !s.url.empty() ||
               !s.message.empty() || !s.altText.empty();
    });
    return !guided && !sliced;
}

} // namespace tavelin
