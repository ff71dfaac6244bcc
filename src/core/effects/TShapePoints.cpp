/*
 * Turns a cell rectangle and a shape number into a polygon's corner list: four triangles, a rhomb
 * and a cross. Changing the cell or the margin rebuilds nothing, so SetShape has to be called
 * again afterwards.
 */
#include "effects/TShapePoints.h"

namespace tavelin {

void TShapePoints::SetShape(std::uint8_t number) {
    ShapeNumber = number;
    BuildPoints();
}

void TShapePoints::BuildPoints() {
    if (ShapeNumber > 5) {
        return;
    }
    // The margin insets each side, but only where the cell has room for it, so that a
    // shape always stays inside its cell.
    int l = Left, t = Top, w = Width, h = Height;
    // With Margin 2 a width of 20 becomes 16, while a width of 4 stays 4.
    if (Margin > 0 && w > 2 * Margin) {
        l += Margin;
        w -= 2 * Margin;
    }
    if (Margin > 0 && h > 2 * Margin) {
        t += Margin;
        h -= 2 * Margin;
    }
    // The cross measures its thirds from both edges, so the remainder falls to the middle: w 16
    // gives w3 5 and a bar from 5 to 11.
    const int w3 = w / 3, h3 = h / 3;
    switch (ShapeNumber) {
    case 0:
        Points = {{l + w / 2, t}, {l + w, t + h}, {l, t + h}};
        break;
    case 1:
        Points = {{l, t}, {l + w, t + h / 2}, {l, t + h}};
        break;
    case 2:
        Points = {{l, t}, {l + w / 2, t + h}, {l + w, t}};
        break;
    case 3:
        Points = {{l + w, t}, {l + w, t + h}, {l, t + h / 2}};
        break;
    case 4:
        Points = {{l, t + h / 2}, {l + w / 2, t + h}, {l + w, t + h / 2}, {l + w / 2, t}};
        break;
    default:
        Points = {{l, t + h3},         {l + w3, t + h3},         {l + w3, t},
                  {l + w - w3, t},     {l + w - w3, t + h3},     {l + w, t + h3},
                  {l + w, t + h - h3}, {l + w - w3, t + h - h3}, {l + w - w3, t + h},
                  {l + w3, t + h},     {l + w3, t + h - h3},     {l, t + h - h3}};
        break;
    }
}

} // namespace tavelin
