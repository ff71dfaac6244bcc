#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "pixels/Bitmap.h"
#include "slicing/SampleMap.h"
#include "slicing/TTabela.h"

namespace tavelin {

// The rectangle of the selected area in picture pixels.
struct AreaRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const AreaRect&) const = default;
};

// Draws the grid of a TTabela over a picture as the user sees it: every line segment
// that is not removed in the line colour, one picture pixel wide, each stroke without its
// last pixel; the selected segment in the selection colour; the selected area hatched
// diagonally in the selection colour with the picture showing between the hatch lines.
// It draws into a block of view pixels described by a SampleMap, so a redraw costs
// the visible part of the view, and a block equals the same part of the whole view drawn
// at once. At natural size or larger the view equals the overlay drawn over the whole
// picture and then scaled by nearest neighbour. Reduced, the overlay is drawn at the
// view's resolution: every line and segment is at least one view pixel wide and long
// where it lies, whichever picture pixels the view happens to sample.
class GridOverlay {
public:
    // Colours in the 00BBGGRR layout.
    GridOverlay(const TTabela& grid, const GridSelection& selection, std::uint32_t lineColor,
                std::uint32_t selectionColor);
    // It keeps references: a temporary grid or selection would be gone before it draws.
    GridOverlay(TTabela&&, const GridSelection&, std::uint32_t, std::uint32_t) = delete;
    GridOverlay(const TTabela&, GridSelection&&, std::uint32_t, std::uint32_t) = delete;

    // Draws over target, whose pixel (i, j) shows picture pixel (map.columns[i],
    // map.rows[j]) and already holds it. stride is in bytes. Pixels written get the
    // fourth byte `fourthByte`.
    void draw(std::uint8_t* target, std::size_t stride, const SampleMap& map,
              std::uint8_t fourthByte = 0) const;
    // Draws over the whole picture at its natural size.
    void draw(Bitmap& picture) const;

    // The selected area's rectangle (AreaLeft, AreaTop, AreaWidth, AreaHeight), or
    // nothing when the selection is not an area.
    std::optional<AreaRect> selectedArea() const;

    // Fills target with the picture sampled through map, each pixel's fourth byte set to
    // fourthByte, and draws the overlay over it when grid is given. Every entry of the map
    // must lie inside the picture.
    static void render(const Bitmap& picture, const GridOverlay* overlay, const SampleMap& map,
                       std::uint8_t* target, std::size_t stride, std::uint8_t fourthByte = 0xFF);

private:
    const TTabela& grid_;
    const GridSelection& selection_;
    std::uint32_t linePixel_;
    std::uint32_t selectionPixel_;
};

} // namespace tavelin
