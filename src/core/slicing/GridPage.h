#pragma once

#include <string>
#include <vector>

#include "slicing/PageArea.h"
#include "slicing/PageSettings.h"

namespace tavelin {

class TTabela;

// The HTML5 page of the grid layout: one CSS grid whose tracks are the picture's columns
// and rows, every area placed by its grid lines, so merged blocks are spans and nothing
// depends on floats or absolute positions. A fluid grid takes the window's width up to
// the picture's: its tracks are fractions in proportion to their pixels, its height
// follows from the picture's aspect ratio, and every image fills its area's width.
class GridPage {
public:
    static std::string Build(const TTabela& grid, const std::vector<PageArea>& areas,
                             const PageSettings& settings, const std::string& caption);
};

} // namespace tavelin
