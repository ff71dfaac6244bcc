#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavelin {

// A guide of a design: a line at a whole pixel position, between pixel position - 1 and
// pixel position.
struct DesignGuide {
    bool vertical = true; // a vertical line at x = position; otherwise horizontal at y
    int position = 0;
};

// A slice of a design, in picture pixels, right and bottom exclusive.
struct DesignSlice {
    int id = 0;
    bool userMade = false; // drawn by the user or from a layer; not one of the automatic ones
    bool noImage = false;  // a box of its background colour only
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    std::string name; // UTF-8, as the design gives it
    std::string url;
    std::string message;
    std::string altText;
    bool hasColor = false; // a background colour is set (not "none" and not the matte)
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

// What a layered picture says about its own cut lines: its guides and slices, in the
// order the file keeps them (slices: the one drawn on top last).
struct PictureDesign {
    int width = 0;
    int height = 0;
    std::vector<DesignGuide> guides;
    std::vector<DesignSlice> slices;

    // Nothing to take: no guide or user slice edge inside the frame (the frame's lines are
    // the first and the last pixel column and row), and no user slice in the picture with
    // a name, a link, a text or no picture.
    bool empty() const;
};

} // namespace tavelin
