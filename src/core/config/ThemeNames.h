#pragma once

#include <array>
#include <string_view>

namespace tavelin {

// The named looks of menus and toolbars the settings may select; "Default" is the
// system's own look.
inline constexpr std::array<std::string_view, 17> ThemeNames = {
    "Default", "Monai",    "Dream",     "Zezio",    "Nexos4",  "Whidbey",          "Athen",
    "Nexos5",  "SentimoX", "OfficeC",   "OfficeXP", "Stripes", "Office11Adaptive", "Office2003",
    "Eos",     "Aluminum", "Quendivora"};

inline bool IsThemeName(std::string_view name) {
    for (const std::string_view theme : ThemeNames) {
        if (theme == name) {
            return true;
        }
    }
    return false;
}

} // namespace tavelin
