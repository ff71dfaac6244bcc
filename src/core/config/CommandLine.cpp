/*
 * Tests the first parameter for a switch and joins parameters into one path, so a name split at
 * its spaces becomes whole again. Both path methods go through joined, then resolved, and an empty
 * path means nothing was named. FileToOpen excludes only the slideshow switch, so callers test the
 * others first.
 */
#include "config/CommandLine.h"

#include "util/TextCase.h"

namespace tavelin {

CommandLine::CommandLine(std::vector<std::string> arguments) : arguments_(std::move(arguments)) {}

bool CommandLine::EndsAtOnce() const {
    return !arguments_.empty() &&
           (equalsIgnoreCase(arguments_[0], "/none") || equalsIgnoreCase(arguments_[0], "-none"));
}

bool CommandLine::AsksForHelp() const {
    return !arguments_.empty() && arguments_[0] == "--help";
}

bool CommandLine::AsksForVersion() const {
    return !arguments_.empty() && arguments_[0] == "--version";
}

bool CommandLine::IsSlideshow() const {
    return !arguments_.empty() && arguments_[0] == "/3d";
}

std::string CommandLine::joined(std::vector<std::string>::const_iterator from,
                                std::vector<std::string>::const_iterator to) {
    std::string text;
    for (auto it = from; it != to; ++it) {
        if (it != from) {
            text += ' ';
        }
        text += *it;
    }
    // Trims spaces only, not tabs: " a b " has first 1 and last 3, so 3 characters remain. Text of
    // spaces alone counts as empty.
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::filesystem::path CommandLine::resolved(const std::string& text,
                                            const std::filesystem::path& currentFolder) {
    // Must come before the join below, which would turn empty text into currentFolder and hide
    // that nothing was named.
    if (text.empty()) {
        return {};
    }
    const std::filesystem::path path(text);
    return path.is_relative() ? currentFolder / path : path;
}

std::filesystem::path
CommandLine::SlideshowFolder(const std::filesystem::path& currentFolder) const {
    if (!IsSlideshow()) {
        return {};
    }
    // IsSlideshow has proved a first parameter exists, so begin() + 1 is valid; "/3d" alone gives
    // an empty range and thus currentFolder.
    const std::filesystem::path folder =
        resolved(joined(arguments_.begin() + 1, arguments_.end()), currentFolder);
    return folder.empty() ? currentFolder : folder;
}

std::filesystem::path CommandLine::FileToOpen(const std::filesystem::path& currentFolder) const {
    if (IsSlideshow()) {
        return {};
    }
    return resolved(joined(arguments_.begin(), arguments_.end()), currentFolder);
}

} // namespace tavelin
