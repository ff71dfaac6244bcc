#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "picture/PictureDesign.h"
#include "slicing/TTabela.h"

namespace tavelin {

// What laying a design into the grid took and changed.
struct DesignImportResult {
    int lines = 0;                  // cut lines laid inside the frame, both axes
    int areas = 0;                  // slices that became areas
    std::vector<std::string> notes; // names changed, links refused, slices left out

    // One line for the status bar, the notes after it.
    std::string Summary() const;
};

// Guides and slices of a layered picture (Photoshop documents and large documents, GIMP
// pictures) as the grid: the guides and every user slice's edges become cut lines, each
// user slice one merged area with its name, link, alternative text and title, or a
// coloured box for a slice without picture. Where slices overlap, the one drawn on top
// wins; cells no user slice covers stay areas of their own.
class DesignImport {
public:
    // The design of a file, read from its header and image resources or properties only;
    // nullopt when the file is of another kind. Throws TavelinError when it is malformed.
    static std::optional<PictureDesign> ReadFile(const std::filesystem::path& path);
    static std::optional<PictureDesign> ReadBytes(const std::uint8_t* data, std::size_t size);

    // Clears the grid and lays the design into it, for a picture of the grid's
    // PictureWidth × PictureHeight. The grid is left without lines when the picture is
    // smaller than 2 × 2.
    static DesignImportResult Apply(const PictureDesign& design, TTabela& grid);
};

} // namespace tavelin
