#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "slicing/PageSettings.h"
#include "slicing/TTabela.h"

namespace tavelin {

// What a project keeps besides the grid.
struct ProjectSettings {
    std::string pictureFile; // full path of the picture, or "::memory::"
    std::string pageFile;    // full path of the HTML page (key Dir)
    PageSettings page;       // every page choice, the layout too
    std::uint32_t lineColor = 0;
    std::uint32_t selLineColor = 0;
};

// A ".cbc" project: INI text with the sections Info, File, PPX, PPY, PPZ, PPW, Colors
// and Options. Written as UTF-8 through a temporary file; read as UTF-8, or as
// Windows-1250 when the bytes are not UTF-8. Keys are matched without regard to case;
// missing keys and values that are not numbers take their defaults.
class ProjectFile {
public:
    static void Save(const std::filesystem::path& projectPath, const TTabela& grid,
                     const ProjectSettings& settings, const std::string& titleText,
                     const std::string& programVersion);
    // The text Save writes.
    static std::string Format(const std::filesystem::path& projectPath, const TTabela& grid,
                              const ProjectSettings& settings, const std::string& titleText,
                              const std::string& programVersion);

    // Parses a project file. Throws TavelinError when it cannot be read or its grid is
    // malformed (counts that do not make a grid, positions not strictly increasing).
    static ProjectFile Read(const std::filesystem::path& projectPath);
    static ProjectFile Parse(const std::string& bytes);

    // The picture: beside the project when a file exists at the project's folder followed
    // by the stored name, otherwise the name as stored. "\" counts as a separator unless
    // a file of the name with the backslash exists.
    std::filesystem::path PicturePath(const std::filesystem::path& projectPath) const;
    // Throws TavelinError when a position lies outside a picture of this size.
    void CheckFits(int pictureWidth, int pictureHeight) const;
    // Counts, positions, codes and area records; everything else of the grid is cleared.
    void ApplyGrid(TTabela& grid) const;
    // Page file, colours and page options; what the file lacks keeps its current value,
    // but for the screen options (fluid, double density, image address) and the page's
    // title, which a project without them does not have.
    void ApplySettings(ProjectSettings& settings) const;

    const std::string& StoredPicture() const { return storedPicture_; }

    // The picture's path relative to the project's folder when it lies there or below
    // (exact comparison), otherwise as it is.
    static std::string StoredPictureName(const std::filesystem::path& projectPath,
                                         const std::string& picturePath);

private:
    std::string storedPicture_;
    std::string pageFile_;
    std::unique_ptr<TTabela> grid_ = std::make_unique<TTabela>(); // large: kept off the stack
    std::optional<std::uint32_t> background_, line_, selLine_;
    std::optional<int> format_;
    std::optional<bool> cellWidth_, cellVAlign_, imgWidth_;
    std::optional<int> quality_;
    std::optional<double> targetSsim_;
    // Written only when set, so a project without them is read as without them.
    bool fluid_ = false, doubleDensity_ = false;
    std::string imageBase_;
    std::string title_; // the page's title, which a project without one does not have
    PageSettings::Layout layout_ = PageSettings::Layout::Div;
};

} // namespace tavelin
