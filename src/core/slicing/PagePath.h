#pragma once

#include <filesystem>

namespace tavelin {

// Where a page named by a project may be written. A project may come from someone else,
// so the page it names must be an HTML file, and one outside the project's folder is
// written only once the user has confirmed it.
class PagePath {
public:
    enum class Check {
        Usable,  // an .htm or .html file in the project's folder or below
        NotHtml, // any other name, empty included: treated as no page at all
        Outside, // an HTML file outside the project's folder: ask first
    };

    // The page as it will be written (a relative path counts from the current folder),
    // against the folder of projectPath; symbolic links are followed.
    static Check Of(const std::filesystem::path& projectPath, const std::filesystem::path& page);

    // Ends in ".htm" or ".html", in any letter case.
    static bool IsHtml(const std::filesystem::path& page);
    // path lies in folder or in one of its sub-folders.
    static bool LiesWithin(const std::filesystem::path& folder, const std::filesystem::path& path);
};

} // namespace tavelin
