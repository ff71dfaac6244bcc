// One step of dragging a cut line over a large picture: move the line, then redraw what
// the user sees. "ours" draws the grid over the visible part of the view only; the
// reference copies the whole picture into the overlay bitmap, draws the whole grid there
// and copies the result into the view bitmap, as a redraw without partial update does.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "pixels/Bitmap.h"
#include "slicing/GridOverlay.h"
#include "slicing/TTabela.h"

using namespace tavelin;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int Width = 8000;
constexpr int Height = 6000;
constexpr int Cells = 30;
constexpr int ViewWidth = 1600; // the visible part of the view, in screen pixels
constexpr int ViewHeight = 1000;

TTabela makeGrid() {
    TTabela g;
    g.ClearGrid();
    g.PictureWidth = Width;
    g.PictureHeight = Height;
    g.CountX = Cells + 1;
    g.CountY = Cells + 1;
    for (int i = 1; i <= Cells + 1; ++i) {
        g.CutsX[i] = (i - 1) * (Width - 1) / Cells;
        g.CutsY[i] = (i - 1) * (Height - 1) / Cells;
    }
    // A few merged cells.
    g.SegmentState[5][5] = 3;
    g.SegmentState[6][5] = 1;
    return g;
}

// The dragged line goes back and forth over 40 pixels, one pixel per step.
int dragPosition(const TTabela& g, int step) {
    const int home = (g.CutsX[Cells / 2 - 1] + g.CutsX[Cells / 2 + 1]) / 2;
    const int phase = step % 80;
    return home - 20 + (phase < 40 ? phase : 80 - phase);
}

template <typename Step> double msPerStep(int steps, Step&& step) {
    step(0); // warm the caches and page in the buffers
    const auto start = Clock::now();
    for (int i = 1; i <= steps; ++i) {
        step(i);
    }
    const std::chrono::duration<double, std::milli> took = Clock::now() - start;
    return took.count() / steps;
}

} // namespace

int main(int argc, char** argv) {
    const int referenceSteps = argc > 1 ? std::stoi(argv[1]) : 20;
    const int oursSteps = referenceSteps * 20;

    Bitmap work = Bitmap::uninitialized(Width, Height);
    for (int y = 0; y < Height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(work.row(y));
        for (int x = 0; x < Width; ++x) {
            row[x] = static_cast<std::uint32_t>(x * 31 + y * 17) & 0x00FFFFFFu;
        }
    }
    TTabela grid = makeGrid();
    const int line = Cells / 2;
    // The dragged line's segment is selected, as during a real drag.
    const GridSelection selection{HitVertical, line, Cells / 2};
    const GridOverlay overlay(grid, selection, 0x000000, 0x00FFFF);

    // Reference: two whole-picture copies around a whole-grid drawing.
    Bitmap overlayBitmap(Width, Height);
    Bitmap viewBitmap(Width, Height);
    const double reference = msPerStep(referenceSteps, [&](int step) {
        grid.MoveLine(DragVertical, line, dragPosition(grid, step));
        std::memcpy(overlayBitmap.data(), work.data(), work.byteSize());
        overlay.draw(overlayBitmap);
        std::memcpy(viewBitmap.data(), overlayBitmap.data(), overlayBitmap.byteSize());
    });

    // Ours, at three zoom steps: the visible block around the dragged line is sampled
    // from the picture and the grid is drawn over that block only.
    struct Zoom {
        const char* name;
        double factor;
    };
    const Zoom zooms[] = {{"100 %", 1.0}, {"200 %", 2.0}, {"51.2 %", 0.512}};
    std::vector<std::uint32_t> screen(static_cast<std::size_t>(ViewWidth) * ViewHeight);
    double ours100 = 0;
    std::printf("drag step, %d x %d picture, %d x %d grid, view %d x %d\n", Width, Height, Cells,
                Cells, ViewWidth, ViewHeight);
    std::printf("reference (two full copies): %8.3f ms/step\n", reference);
    for (const Zoom& z : zooms) {
        const int scaledW = static_cast<int>(Width * z.factor);
        const int scaledH = static_cast<int>(Height * z.factor);
        const double ms = msPerStep(oursSteps, [&](int step) {
            grid.MoveLine(DragVertical, line, dragPosition(grid, step));
            const int centreX = static_cast<int>(grid.CutsX[line] * z.factor);
            const int centreY = static_cast<int>(grid.CutsY[line] * z.factor);
            const SampleMap map =
                SampleMap::forView(centreX - ViewWidth / 2, centreY - ViewHeight / 2, ViewWidth,
                                   ViewHeight, Width, Height, scaledW, scaledH);
            GridOverlay::render(work, &overlay, map, reinterpret_cast<std::uint8_t*>(screen.data()),
                                ViewWidth * 4);
        });
        if (z.factor == 1.0) {
            ours100 = ms;
        }
        std::printf("ours at %-7s             %8.3f ms/step  (%.1fx faster)\n", z.name, ms,
                    reference / ms);
    }
    std::printf("ratio at 100 %%: %.1f (target: at least 20, and under 8 ms/step)\n",
                reference / ours100);
    return 0;
}
