#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "picture/PictureRowReader.h"
#include "slicing/PageGenerator.h"

namespace tavelin {

// A band: rows that one area or a chain of areas spanning grid rows needs together.
struct RowBand {
    int top = 0, bottom = 0;        // picture rows, bottom exclusive
    std::vector<std::size_t> areas; // written areas inside, by their last row
};

// PageGenerator::GeneratePage over a picture that is decoded while its slices are
// encoded. A band whose slices are all plain JPEG is written as it is decoded: a few rows
// at a time go from a small ring to the encoders of the slices they cross. The slices of
// other bands are encoded on worker threads as soon as the rows they need are decoded,
// and a band's rows are released once its slices are written; those rows never take more
// than twice the widest band nor more than memoryLimit. The files are byte for byte those
// of the whole-picture path; the page is written last.
class StreamingSlicer {
public:
    static PageResult GeneratePage(const TTabela& grid, const std::filesystem::path& pagePath,
                                   PictureRowReader& rows, const PageSettings& settings,
                                   const std::string& caption, std::uint64_t memoryLimit,
                                   const PageGenerator::Progress& progress = {}, int threads = 0);

    // The bands of the written areas, top to bottom; rows outside them no slice needs.
    static std::vector<RowBand> Bands(const std::vector<PageArea>& areas,
                                      const std::vector<std::size_t>& written);
    // Refuses, before anything is decoded, a band whose rows take more than memoryLimit
    // bytes, saying how much it needs.
    static void CheckMemory(const std::vector<RowBand>& bands, int width, std::uint64_t memoryLimit,
                            const std::filesystem::path& picture);
};

} // namespace tavelin
