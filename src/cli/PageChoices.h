#pragma once

#include <optional>

#include "PageOverrides.h"
#include "ScreenOptions.h"
#include "slicing/PageSettings.h"

namespace tavelin {

// What the command line chooses of the page, laid over the project's settings in one
// place for a single picture and for a batch: the layout, the files' format and quality
// (PageOverrides) and the screen flags (ScreenOptions).
struct PageChoices {
    std::optional<PageSettings::Layout> layout; // none: the project's
    PageOverrides overrides;
    ScreenOptions screen;

    // Throws TavelinError when a screen flag does not go with the layout in effect.
    void ApplyTo(PageSettings& page) const {
        page.layout = layout.value_or(page.layout);
        screen.Check(page.layout);
        overrides.ApplyTo(page);
        screen.ApplyTo(page);
    }
};

} // namespace tavelin
