/*
 * Measures a page without writing it: the plan lists the slices, parallel jobs encode them into
 * the plan's outcomes, and the page text is built in memory so that its size can be added. A
 * finished weight can then be adjusted for a new title by arithmetic alone, without encoding
 * again.
 */
#include "slicing/PageWeight.h"

#include "slicing/PagePlan.h"
#include "slicing/PageText.h"
#include "util/ParallelJobs.h"

namespace tavelin {

std::optional<PageWeightResult> PageWeight::Compute(const TTabela& grid, const Bitmap& picture,
                                                    const PageSettings& settings,
                                                    const std::string& caption,
                                                    const std::atomic<bool>& cancel, int threads) {
    PagePlan plan(grid, settings, picture.width(), picture.height());
    const std::vector<std::size_t>& jobs = plan.written;

    // The jobs go in output order, so the first failing job is the first failing area.
    RunJobs(
        jobs.size(), threads,
        [&](std::size_t k) {
            // Each job fills only the outcome of its own area, in a vector already at full size,
            // so the jobs need no lock.
            const PageArea& a = plan.areas[jobs[k]];
            plan.outcomes[jobs[k]] = SliceEncoder::Measure(
                picture.view(a.left, a.top, a.right, a.bottom), a, settings.targetSsim, &cancel);
        },
        [&] { return cancel.load(); });
    // Cancelled jobs may leave outcomes unfilled, so nothing is summed from them.
    if (cancel.load()) {
        return std::nullopt;
    }

    // Must precede the loop below, which copies the file names this call settles.
    const std::string page = plan.BuildPage(grid, settings, caption);
    PageWeightResult result;
    result.bytes = plan.SliceBytes() + page.size();
    result.files = plan.Files();
    result.pageBytes = page.size();
    for (std::size_t i = 0; i < plan.areas.size(); ++i) {
        const PageArea& a = plan.areas[i];
        result.areas.push_back(AreaWeight{a.cells, a.file, plan.outcomes[plan.writerOf[i]]});
    }
    return result;
}

PageWeightResult PageWeight::Retitled(PageWeightResult weight, const PageSettings& settings,
                                      const std::string& title) {
    // DIV and TABLE pages declare no character set: their titles are written in ASCII.
    const bool ascii = settings.layout == PageSettings::Layout::Div ||
                       settings.layout == PageSettings::Layout::Table;
    // The settings must hold the title the weight was measured with, as its line is what gets
    // subtracted. Sizes are taken after escaping: "ł" counts 6 bytes as "&#322;" in ASCII, 2
    // otherwise.
    const std::size_t before = PageText::TitleLine(settings.title, ascii).size();
    const std::size_t after = PageText::TitleLine(title, ascii).size();
    weight.pageBytes = weight.pageBytes - before + after;
    weight.bytes = weight.bytes - before + after;
    return weight;
}

} // namespace tavelin
