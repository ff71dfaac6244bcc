#pragma once

#include <cstdint>
#include <vector>

namespace tavelin {

struct TPoint {
    int X = 0;
    int Y = 0;
    bool operator==(const TPoint&) const = default;
};

using TPoints = std::vector<TPoint>;

// Builds the polygon of one range cell for the triangle, rhomb and cross ranges.
class TShapePoints {
public:
    TShapePoints() { SetShape(0); }
    virtual ~TShapePoints() = default;

    // Stores the shape number and rebuilds Points for the current cell; a number above
    // 5 leaves Points as they are.
    void SetShape(std::uint8_t number);

    int Margin = 2;
    TPoints Points;
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    std::uint8_t ShapeNumber = 0;

protected:
    virtual void BuildPoints();
};

} // namespace tavelin
