#include "BatchCommand.h"

#include "SliceCommand.h"
#include "i18n/Translate.h"

#include "config/ProgramVersion.h"
#include "slicing/BatchSlicer.h"
#include "slicing/PagePath.h"
#include "slicing/PagePicture.h"
#include "slicing/ProjectFile.h"
#include "util/TavelinError.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>

#include <signal.h>

namespace tavelin {

namespace {

// At file scope because a signal handler is given no context; run passes its address to
// BatchSlicer::Run and reads it again for the exit status.
std::atomic<bool> interrupted{false};

// The first Ctrl+C lets the pictures under way finish and begins no other; a second one
// ends the program at once. Either way no page is half written: pages are renamed into
// place whole.
void OnInterrupt(int) {
    interrupted.store(true);
    ::signal(SIGINT, SIG_DFL);
}

// Three pictures in 2 seconds give "1.5"; when no time has passed yet the rate is "0.0" instead of
// a division by zero.
std::string Rate(int done, double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", seconds > 0 ? done / seconds : 0.0);
    return text;
}

} // namespace

int BatchCommand::run(const BatchOptions& options, std::ostream& out, std::ostream& err,
                      bool terminal) {
    const auto started = std::chrono::steady_clock::now();
    auto seconds = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    };
    std::vector<BatchPicture> plan;
    std::unique_ptr<TTabela> grid = std::make_unique<TTabela>();
    std::unique_ptr<BatchSlicer> slicer;
    try {
        if (!std::filesystem::is_regular_file(options.project)) {
            throw TavelinError(
                Format(Tr("Nie znaleziono pliku projektu %1."), options.project.string()));
        }
        const ProjectFile project = ProjectFile::Read(options.project);
        // The grid is made for the project's own picture: every picture must be its size.
        const std::filesystem::path own = project.PicturePath(options.project);
        if (own.empty() || !std::filesystem::is_regular_file(own)) {
            throw TavelinError(Tr("Nie znaleziono powiązanego pliku rysunku."));
        }
        const PagePicture picture = PagePicture::Open(own, options.limits);
        const int width = picture.width();
        const int height = picture.height();
        project.CheckFits(width, height);
        grid->PictureWidth = width;
        grid->PictureHeight = height;
        project.ApplyGrid(*grid);

        ProjectSettings settings;
        project.ApplySettings(settings);
        options.choices.ApplyTo(settings.page);
        const std::filesystem::path page =
            options.page.empty() ? std::filesystem::path(settings.pageFile) : options.page;
        // Only the page's name is used, inside each picture's folder. One the project
        // names must be an HTML file, as for a single picture: any other name could
        // replace one of the slices with the page.
        const std::filesystem::path pageName = page.filename();
        if (pageName.empty() || pageName == "." || pageName == "..") {
            throw SliceCommand::NoPage();
        }
        if (options.page.empty() && !PagePath::IsHtml(pageName)) {
            throw SliceCommand::StoredPageNotHtml(settings.pageFile);
        }
        // Fails here, once, on grids that cannot make a page at all.
        PageGenerator::PlanAreas(*grid, settings.page, width, height);

        plan = BatchSlicer::Plan(BatchSlicer::ListPictures(options.pictures), options.outFolder);
        if (plan.empty()) {
            throw TavelinError(Tr("Nie ma rysunków do pocięcia."));
        }
        slicer = std::make_unique<BatchSlicer>(*grid, settings.page, pageName.string(),
                                               ProgramVersion::TitleText(), options.limits);
    } catch (const std::exception& e) {
        err << "tavelin-slice: " << e.what() << "\n";
        return 1;
    }

    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    struct sigaction previous {};
    interrupted.store(false);
    ::sigaction(SIGINT, &action, &previous);

    int finished = 0;
    int files = 0;
    std::uint64_t bytes = 0;
    const auto report = [&](const BatchOutcome& outcome, int done, int total) {
        const std::string name = outcome.picture->picture.string();
        const std::string count = std::to_string(done) + "/" + std::to_string(total);
        finished = done;
        files += outcome.result.files;
        bytes += outcome.result.bytes;
        if (terminal) {
            err << "\r\033[K";
            if (!outcome.error.empty()) {
                err << name << ": " << outcome.error << "\n";
            }
            err << Format(Tr("rysunki: %1, %2/s"), count, Rate(done, seconds())) << std::flush;
        } else if (outcome.error.empty()) {
            err << count << " " << name << ": " << outcome.result.areas << " areas, "
                << outcome.result.files << " files, " << outcome.result.bytes << " bytes\n";
        } else {
            err << count << " " << name << ": " << outcome.error << "\n";
        }
    };
    const int failed = slicer->Run(plan, options.threads, report, &interrupted);
    ::sigaction(SIGINT, &previous, nullptr);
    if (terminal) {
        err << "\n";
    }
    const auto ms = static_cast<long long>(seconds() * 1000);
    const bool stopped = interrupted.load();
    out << plan.size() << " pictures, " << failed << " failed, " << files << " files, " << bytes
        << " bytes, " << ms << " ms"
        << (stopped ? ", interrupted after " + std::to_string(finished) : std::string()) << "\n";
    return stopped ? 130 : failed > 0 ? 1 : 0;
}

} // namespace tavelin
