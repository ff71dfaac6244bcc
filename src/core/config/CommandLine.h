#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tavelin {

// The program's parameters (without the program's own name). Only the first one is
// looked at for a switch: "/none" or "-none" in any letter case ends the program, and
// exactly "/3d" shows only the slideshow of the folder the other parameters name;
// exactly "--help" or "--version" prints the usage or the version without a window.
class CommandLine {
public:
    explicit CommandLine(std::vector<std::string> arguments);

    bool EndsAtOnce() const;
    bool AsksForHelp() const;
    bool AsksForVersion() const;
    bool IsSlideshow() const;
    // Parameters 2..last joined with spaces, trimmed, relative to currentFolder.
    std::filesystem::path SlideshowFolder(const std::filesystem::path& currentFolder) const;
    // All parameters joined with spaces (a path with spaces passed without quotes is
    // put back together), trimmed, relative to currentFolder; empty when there are none
    // and in slideshow mode.
    std::filesystem::path FileToOpen(const std::filesystem::path& currentFolder) const;

private:
    static std::string joined(std::vector<std::string>::const_iterator from,
                              std::vector<std::string>::const_iterator to);
    static std::filesystem::path resolved(const std::string& text,
                                          const std::filesystem::path& currentFolder);

    std::vector<std::string> arguments_;
};

} // namespace tavelin
