#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pixels/Bitmap.h"
#include "slicing/PageGenerator.h"
#include "slicing/PageSettings.h"
#include "slicing/SliceEncoder.h"
#include "slicing/TTabela.h"

namespace tavelin {

// One area's share of the page: the file it shows.
struct AreaWeight {
    AreaCells cells;
    std::string file;     // as the page names it
    SliceOutcome outcome; // of that file; an area sharing a later area's file has its figures
};

// What "Generuj stronę" would write.
struct PageWeightResult {
    std::uint64_t bytes = 0;       // slices and page, as GeneratePage counts them
    int files = 0;                 // slice files, as GeneratePage counts them
    std::uint64_t pageBytes = 0;   // the HTML alone
    std::vector<AreaWeight> areas; // in output order
};

// The weight of a page before it is written: every slice encoded as GeneratePage encodes
// it, kept in memory only long enough to count its bytes. For the window's figure while
// the user edits, on a worker thread.
class PageWeight {
public:
    // Throws TavelinError where GeneratePage would refuse the plan or an encoder fails.
    // Returns nothing when cancel is set before it finishes. threads 0: every core. The
    // grid and the picture are read throughout: a caller on another thread hands it
    // copies, or keeps them unchanged until it returns.
    static std::optional<PageWeightResult>
    Compute(const TTabela& grid, const Bitmap& picture, const PageSettings& settings,
            const std::string& caption, const std::atomic<bool>& cancel, int threads = 0);

    // The weight measured with settings, once the page's title is title instead: the
    // title is in the head alone, so no slice changes and only the page's bytes do.
    static PageWeightResult Retitled(PageWeightResult weight, const PageSettings& settings,
                                     const std::string& title);
};

} // namespace tavelin
