#pragma once

#include <optional>
#include <string>

#include "slicing/PageSettings.h"

namespace tavelin {

// Page options given on the command line, laid over the project's: --quality, --format
// and --target-ssim.
class PageOverrides {
public:
    // Takes the option word and its value when it is one of the three; throws
    // TavelinError for a value out of range. Returns false for other words.
    bool Parse(const std::string& option, const std::string& value);
    // Whether the word is one of the three, each of which takes a value.
    static bool IsOption(const std::string& option);
    void ApplyTo(PageSettings& page) const;

private:
    std::optional<int> quality_;
    std::optional<int> format_;
    std::optional<double> targetSsim_;
};

} // namespace tavelin
