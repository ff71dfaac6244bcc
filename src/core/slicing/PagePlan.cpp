/*
 * Carries a page from its planned areas to the written HTML. The constructor fixes the areas and
 * links each to the one whose file it shows; the caller then fills the outcomes of the written
 * areas, and only after that do the byte sums and the page text have real figures. Building the
 * page changes the areas in place, and the result copies them in that state.
 */
#include "slicing/PagePlan.h"

#include "slicing/PageGenerator.h"

#include <map>

namespace tavelin {

PagePlan::PagePlan(const TTabela& grid, const PageSettings& settings, int pictureWidth,
                   int pictureHeight)
    : areas(PageGenerator::PlanAreas(grid, settings, pictureWidth, pictureHeight)),
      written(PageGenerator::WrittenAreas(areas)), writerOf(areas.size()), outcomes(areas.size()) {
    // Areas sharing a file show the one written, the last of them in output order.
    std::map<std::string, std::size_t> writer;
    for (std::size_t i : written) {
        writer[areas[i].file] = i;
    }
    // If areas 0 and 2 share a file and written holds 2, both get writer 2. The link is an index,
    // so it still holds once files are renamed. A file without a written area would make at()
    // throw.
    for (std::size_t i = 0; i < areas.size(); ++i) {
        writerOf[i] = writer.at(areas[i].file);
    }
}

std::uint64_t PagePlan::SliceBytes() const {
    std::uint64_t bytes = 0;
    for (std::size_t i : written) {
        bytes += outcomes[i].bytes;
    }
    return bytes;
}

int PagePlan::Files() const {
    return PageGenerator::FilesOf(areas, written);
}

std::string PagePlan::BuildPage(const TTabela& grid, const PageSettings& settings,
                                const std::string& caption) {
    SliceEncoder::NameChosenFiles(areas, written, outcomes);
    // An area sharing a later area's file shows that file's colours.
    for (std::size_t i = 0; i < areas.size(); ++i) {
        areas[i].average = outcomes[writerOf[i]].average;
    }
    return PageGenerator::BuildPage(grid, areas, settings, caption);
}

PageResult PagePlan::WritePage(const TTabela& grid, const std::filesystem::path& pagePath,
                               const PageSettings& settings, const std::string& caption,
                               AtomicFile::Deferred flushLater) {
    // Built first: the file count, the lowest similarity and the areas in the result are all taken
    // after the naming done here.
    const std::string page = BuildPage(grid, settings, caption);
    if (flushLater != AtomicFile::Deferred::None) {
        // The slices reach the disk before the page that names them.
        AtomicFile::SyncFileSystem(pagePath.parent_path());
    }
    AtomicFile::writeAll(pagePath, page);
    return PageResult{static_cast<int>(areas.size()),
                      Files(),
                      SliceBytes() + page.size(),
                      SliceEncoder::LowestSsim(areas, written, outcomes),
                      page.size(),
                      areas};
}

} // namespace tavelin
