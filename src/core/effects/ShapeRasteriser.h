#pragma once

#include <cstdint>

#include "effects/EffectTypes.h"
#include "effects/TShapePoints.h"
#include "pixels/Bitmap.h"

namespace tavelin {

// Draws filled shapes in one colour, pixel by pixel, never outside the clip rectangle.
// A pixel belongs to a shape when its centre lies inside it, so a shape drawn in a cell
// (right and bottom one past the last pixel) stays inside that cell.
class ShapeRasteriser {
public:
    ShapeRasteriser(Bitmap& target, TRect clip);

    void fillRect(TRect rect, std::uint32_t colour);
    void fillEllipse(TRect rect, std::uint32_t colour);
    // The one-pixel border of the rectangle.
    void frame(TRect rect, std::uint32_t colour);
    // Even-odd fill of the closed polygon.
    void fillPolygon(const TPoints& points, std::uint32_t colour);

private:
    void span(int y, int left, int right, std::uint32_t colour);

    Bitmap& target_;
    TRect clip_;
};

} // namespace tavelin
