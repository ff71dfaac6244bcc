#pragma once

#include <string>

#include "i18n/Language.h"

namespace tavelin {

// What "tavelin --help" and "tavelin --version" print, before any window or display
// exists. The manual pages are made from these texts, so they are their source. Usage
// comes in the language the window would choose from TAVELIN_LANG and the environment
// (the "Język" setting is read only once the application knows its folder).
class ProgramHelp {
public:
    static std::string Usage(Language language);
    // "tavelin 1.9.5.60"
    static std::string Version();
};

} // namespace tavelin
