#pragma once

#include <string>

namespace tavelin {

// What "tavelin --help" and "tavelin --version" print, before any window or display
// exists. The manual page is made from these texts, so they are its source.
class ProgramHelp {
public:
    static std::string Usage();
    // "tavelin 1.9.5.60"
    static std::string Version();
};

} // namespace tavelin
