/*
 * Plans the areas, measures the slices in parallel, then builds the page text in memory and adds
 * its size to theirs. Each job fills its own slot in outcomes, indexed by area, which the
 * single-threaded steps afterwards read.
 */
#include "slicing/PageWeight.h"

#include "util/ParallelJobs.h"

#include <map>

namespace tavelin {

std::optional<PageWeightResult> PageWeight::Compute(const TTabela& grid, const Bitmap& picture,
                                                    const PageSettings& settings,
                                                    const std::string& caption,
                                                    const std::atomic<bool>& cancel, int threads) {
    std::vector<PageArea> areas =
        PageGenerator::PlanAreas(grid, settings, picture.width(), picture.height());
    const std::vector<std::size_t> jobs = PageGenerator::WrittenAreas(areas);
    std::vector<SliceOutcome> outcomes(areas.size());

    // The jobs go in output order, so the first failing job is the first failing area.
    RunJobs(
        jobs.size(), threads,
        [&](std::size_t k) {
            const PageArea& a = areas[jobs[k]];
            outcomes[jobs[k]] = SliceEncoder::Measure(
                picture.view(a.left, a.top, a.right, a.bottom), a, settings.targetSsim, &cancel);
        },
        [&] { return cancel.load(); });
    // A cancelled run may leave outcomes unfilled, so it must stop before they are read.
    if (cancel.load()) {
        return std::nullopt;
    }

    // Comes before BuildPage and the writer map, since both work from areas.
    SliceEncoder::NameChosenFiles(areas, jobs, outcomes);
    const std::string page = PageGenerator::BuildPage(grid, areas, settings, caption);
    PageWeightResult result;
    result.bytes = page.size();
    result.files = PageGenerator::FilesOf(static_cast<int>(jobs.size()), settings);
    std::map<std::string, std::size_t> writer; // file -> the area that writes it
    for (std::size_t i : jobs) {
        result.bytes += outcomes[i].bytes;
        writer[areas[i].file] = i;
    }
    // Areas without a job of their own find their figures by file name; at() throws if no job
    // wrote that file.
    for (const PageArea& a : areas) {
        result.areas.push_back(AreaWeight{a.cells, a.file, outcomes[writer.at(a.file)]});
    }
    return result;
}

} // namespace tavelin
