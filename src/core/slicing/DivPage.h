#pragma once

#include <string>
#include <vector>

#include "slicing/PageArea.h"
#include "slicing/PageSettings.h"

namespace tavelin {

class TTabela;

// The page of the DIV layout: one box per area showing its slice as its background, the
// boxes floated left in a container of the picture's width, or placed absolutely where
// floats would not reassemble the grid. Boxes and their styles are named by area id.
class DivPage {
public:
    static std::string Build(const TTabela& grid, const std::vector<PageArea>& areas,
                             const PageSettings& settings, const std::string& caption);
};

} // namespace tavelin
