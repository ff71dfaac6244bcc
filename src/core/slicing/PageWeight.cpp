#include "slicing/PageWeight.h"

#include "util/TavelinError.h"

#include <algorithm>
#include <exception>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

namespace tavelin {

std::optional<PageWeightResult> PageWeight::Compute(const TTabela& grid, const Bitmap& picture,
                                                    const PageSettings& settings,
                                                    const std::string& caption,
                                                    const std::atomic<bool>& cancel, int threads) {
    std::vector<PageArea> areas =
        PageGenerator::PlanAreas(grid, settings, picture.width(), picture.height());
    const std::vector<std::size_t> jobs = PageGenerator::WrittenAreas(areas);
    std::vector<SliceOutcome> outcomes(areas.size());

    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex lock;
    std::size_t failedArea = areas.size();
    std::string failure;
    auto worker = [&] {
        for (;;) {
            const std::size_t k = next.fetch_add(1);
            if (k >= jobs.size() || failed.load() || cancel.load()) {
                return;
            }
            const PageArea& a = areas[jobs[k]];
            try {
                outcomes[jobs[k]] =
                    SliceEncoder::Measure(picture.view(a.left, a.top, a.right, a.bottom), a,
                                          settings.targetSsim, &cancel);
            } catch (const std::exception& e) {
                std::lock_guard held(lock);
                if (jobs[k] < failedArea) { // the first failing area in output order
                    failedArea = jobs[k];
                    failure = e.what();
                }
                failed = true;
            }
        }
    };
    int count = threads > 0 ? threads : static_cast<int>(std::thread::hardware_concurrency());
    count = std::clamp(count, 1, std::max(1, static_cast<int>(jobs.size())));
    std::vector<std::thread> pool;
    try {
        for (int i = 1; i < count; ++i) {
            pool.emplace_back(worker);
        }
    } catch (const std::system_error&) {
        // No thread to spare: the threads there are share the slices.
    }
    worker();
    for (std::thread& t : pool) {
        t.join();
    }
    if (failed) {
        throw TavelinError(failure);
    }
    if (cancel.load()) {
        return std::nullopt;
    }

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
    for (const PageArea& a : areas) {
        result.areas.push_back(AreaWeight{a.cells, a.file, outcomes[writer.at(a.file)]});
    }
    return result;
}

} // namespace tavelin
