#pragma once

#include <string>
#include <vector>

#include "slicing/PageArea.h"
#include "slicing/PageSettings.h"

namespace tavelin {

class TTabela;

// The page of the TABLE layout: one table whose rows are the grid's rows, merged areas
// spanning columns and rows, each cell an image or, for a coloured box, a bgcolor.
class TablePage {
public:
    static std::string Build(const TTabela& grid, const std::vector<PageArea>& areas,
                             const PageSettings& settings, const std::string& caption);
};

} // namespace tavelin
