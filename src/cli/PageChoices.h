#pragma once

#include <optional>
#include <string>

#include "PageOverrides.h"
#include "ScreenOptions.h"
#include "slicing/PageSettings.h"

namespace tavelin {

// What the command line chooses of the page, laid over the project's settings in one
// place for a single picture and for a batch: the layout, the files' format and quality
// (PageOverrides), the screen flags (ScreenOptions) and the page's title.
struct PageChoices {
    std::optional<PageSettings::Layout> layout; // none: the project's
    std::optional<std::string> title;           // none: the project's
    PageOverrides overrides;
    ScreenOptions screen;

    // Throws TavelinError when a screen flag does not go with the layout in effect.
    void ApplyTo(PageSettings& page) const {
        page.layout = layout.value_or(page.layout);
        screen.Check(page.layout);
        overrides.ApplyTo(page);
        screen.ApplyTo(page);
        page.title = title.value_or(page.title);
    }
};

} // namespace tavelin
