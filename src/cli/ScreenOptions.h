#pragma once

#include <optional>
#include <string>

#include "i18n/Translate.h"
#include "slicing/PageSettings.h"
#include "util/TavelinError.h"

namespace tavelin {

// --fluid, --double and --image-base: page options given on the command line over the
// ones the project stores. A flag turns its option on; an image address given replaces
// the stored one.
struct ScreenOptions {
    bool fluid = false;
    bool doubleDensity = false;
    std::optional<std::string> imageBase;

    // The flags that belong to one layout need it: given or stored in the project.
    void Check(PageSettings::Layout layout) const {
        if (fluid && layout != PageSettings::Layout::Grid &&
            layout != PageSettings::Layout::Email) {
            throw TavelinError(Tr("--fluid goes with --layout grid or email"));
        }
        if (imageBase && layout != PageSettings::Layout::Email) {
            throw TavelinError(Tr("--image-base goes with --layout email"));
        }
    }

    void ApplyTo(PageSettings& settings) const {
        settings.fluid = settings.fluid || fluid;
        settings.doubleDensity = settings.doubleDensity || doubleDensity;
        if (imageBase) {
            settings.imageBase = *imageBase;
        }
    }
};

} // namespace tavelin
