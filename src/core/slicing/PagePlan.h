#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "slicing/PageArea.h"
#include "slicing/PageSettings.h"
#include "slicing/SliceEncoder.h"
#include "slicing/TTabela.h"
#include "util/AtomicFile.h"

namespace tavelin {

struct PageResult {
    int areas = 0;
    int files = 0;                 // distinct slice files written
    std::uint64_t bytes = 0;       // slices and page together
    double lowestSsim = 1.0;       // of the files "Automatyczny" chose
    std::uint64_t pageBytes = 0;   // the HTML alone
    std::vector<PageArea> planned; // the areas as the page names their files
};

// What every page goes through, whoever encodes its slices: the checked areas and the
// slices to encode, then, once each is encoded into its outcome, the page's ending (the
// files "Automatyczny" chose named, the page text built, the slices flushed, the page
// written last).
struct PagePlan {
    // Throws TavelinError where PageGenerator::PlanAreas refuses the grid.
    PagePlan(const TTabela& grid, const PageSettings& settings, int pictureWidth,
             int pictureHeight);

    std::vector<PageArea> areas;        // in output order
    std::vector<std::size_t> written;   // the areas whose slices are written, in output order
    std::vector<std::size_t> writerOf;  // by area: the written area whose file it shows
    std::vector<SliceOutcome> outcomes; // by area; the encoders fill those of written areas

    // The bytes of the written slices.
    std::uint64_t SliceBytes() const;
    // The slice files, as GeneratePage counts them.
    int Files() const;
    // Names the files "Automatyczny" chose and returns the page text.
    std::string BuildPage(const TTabela& grid, const PageSettings& settings,
                          const std::string& caption);
    // BuildPage, then writes the page into pagePath: after the slices, when a caller
    // flushes them later (flushLater as it was where they were written), have reached
    // the disk.
    PageResult WritePage(const TTabela& grid, const std::filesystem::path& pagePath,
                         const PageSettings& settings, const std::string& caption,
                         AtomicFile::Deferred flushLater);
};

} // namespace tavelin
