#pragma once

#include <string>

namespace tavelin {

// One toolbar's place as the settings keep it: its dock, visibility, row and bounds,
// where it floats, and its own visibility flag (false keeps it hidden at every start).
struct ToolbarLayout {
    std::string panel; // name of the dock that holds it; empty while it floats
    bool visible = true;
    bool floating = false;
    int pos = 0;
    int row = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int floatingLeft = 0;
    int floatingTop = 0;
    int floatingWidth = 0;
    bool widocznosc = true;

    bool operator==(const ToolbarLayout&) const = default;
};

} // namespace tavelin
