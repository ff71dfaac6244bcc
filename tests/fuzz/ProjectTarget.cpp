// The project parser, then the generator's plan and page. Whatever a project holds, it is
// refused with TavelinError or gives a grid that, saved and read again, is the same grid
// with the same settings, and a page that starts as a page.
#include "FuzzCheck.h"
#include "slicing/PageGenerator.h"
#include "slicing/ProjectFile.h"
#include "util/TavelinError.h"

#include <algorithm>
#include <memory>
#include <string>

using namespace tavelin;

namespace {

// The counts are compared first, then all slots 1..MaxLines and not just those up to the counts,
// so a difference left in an unused slot also makes two grids unequal. Index 0 isn't looked at.
bool sameGrid(const TTabela& a, const TTabela& b) {
    if (a.CountX != b.CountX || a.CountY != b.CountY) {
        return false;
    }
    for (int i = 1; i <= MaxLines; ++i) {
        if (a.CutsX[i] != b.CutsX[i] || a.CutsY[i] != b.CutsY[i]) {
            return false;
        }
        for (int j = 1; j <= MaxLines; ++j) {
            if (a.SegmentState[i][j] != b.SegmentState[i][j] ||
                !(a.AreaOptions[i][j] == b.AreaOptions[i][j])) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

// Returns 0 on every normal end. A broken invariant aborts, and an exception other than
// TavelinError leaves the function, which libFuzzer also keeps as a finding.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path projectPath = "/projekty/praca.cbc";
    try {
        const ProjectFile project = ProjectFile::Parse(bytes);
        // Both grids live on the heap, which keeps their MaxLines by MaxLines tables off the
        // stack.
        auto grid = std::make_unique<TTabela>();
        project.ApplyGrid(*grid);
        ProjectSettings settings;
        project.ApplySettings(settings);
        settings.pictureFile = project.PicturePath(projectPath).string();

        const std::string text =
            ProjectFile::Format(projectPath, *grid, settings, "Tavelin v1.0.0", "1.0.0");
        const ProjectFile again = ProjectFile::Parse(text);
        auto gridAgain = std::make_unique<TTabela>();
        again.ApplyGrid(*gridAgain);
        ProjectSettings settingsAgain;
        again.ApplySettings(settingsAgain);
        FUZZ_CHECK(sameGrid(*grid, *gridAgain));
        FUZZ_CHECK(settingsAgain.pageFile == settings.pageFile);
        FUZZ_CHECK(settingsAgain.page == settings.page);
        FUZZ_CHECK(settingsAgain.lineColor == settings.lineColor);
        FUZZ_CHECK(settingsAgain.selLineColor == settings.selLineColor);

        // A picture just large enough for the lines.
        const int width = grid->CountX > 0 ? grid->CutsX[grid->CountX] + 1 : 1;
        // One more than the last cut's position: a last cut at 99 gives 100, and a grid without
        // cuts gives 1.
        const int height = grid->CountY > 0 ? grid->CutsY[grid->CountY] + 1 : 1;
        // A last cut below 0 gives a size under 1, and a side may be at most 65536. Returning here
        // keeps such sizes away from the planner.
        if (width < 1 || height < 1 || width > 1 << 16 || height > 1 << 16) {
            return 0;
        }
        project.CheckFits(width, height);
        grid->PictureWidth = width;
        grid->PictureHeight = height;
        // Both layouts are planned from the same grid. Overwriting settings.page.layout is
        // harmless to the comparisons above, which have already run.
        for (const PageSettings::Layout layout :
             {PageSettings::Layout::Div, PageSettings::Layout::Table}) {
            settings.page.layout = layout;
            const std::vector<PageArea> areas =
                PageGenerator::PlanAreas(*grid, settings.page, width, height);
            const std::string page =
                PageGenerator::BuildPage(*grid, areas, settings.page, "Tavelin v1.0.0");
            FUZZ_CHECK(page.starts_with("<html>\r\n"));
            for (const PageArea& area : areas) {
                // Right and bottom are exclusive: an area holds at least one pixel each way and
                // may end exactly at the picture's width or height.
                FUZZ_CHECK(area.left < area.right && area.top < area.bottom);
                FUZZ_CHECK(area.right <= width && area.bottom <= height);
                FUZZ_CHECK(PageGenerator::IsSafeFileName(area.file));
            }
        }
    } catch (const TavelinError&) {
        // Refused with a message.
    }
    return 0;
}
