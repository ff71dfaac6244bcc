#pragma once

#include <string>
#include <vector>

#include "slicing/PageSettings.h"

namespace tavelin {

struct PageArea;
class TTabela;

// The page of the e-mail layout: one table as in the TABLE layout, written for mail
// clients, which drop style blocks and classes and honour few CSS properties. Every
// style is inline; the table is role="presentation" without padding, spacing or border;
// every cell and image states its width and height; images are blocks without a border,
// so no line box adds a gap under them; coloured boxes are cells with bgcolor. The page
// is UTF-8 and says so. With an image address, every src is an absolute address.
class EmailPage {
public:
    static std::string Build(const TTabela& grid, const std::vector<PageArea>& areas,
                             const PageSettings& settings, const std::string& caption);
};

} // namespace tavelin
