// Generates a page from one big picture in the window on the offscreen platform: the
// picture is opened, divided into a 10 × 10 grid and "Generuj stronę" writes quality-100
// JPEG slices and the page into FOLDER. Prints the generation's wall time and resident
// memory in MiB: the peak of the empty window, the peak of opening, the memory resident
// when the generation starts and the peak while it runs. With --core the same page is
// written by the page generator alone from the decoded picture, the floor of one picture
// in memory.
//   generate_window FILE FOLDER          the window
//   generate_window --core FILE FOLDER   PictureReader and PageGenerator alone
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <string>

#include "../ProcessMemory.h"
#include "gui/document/Document.h"
#include "gui/window/TfGlowny.h"
#include "picture/PictureReader.h"
#include "gui/slicing/PageCommand.h"
#include "slicing/PageGenerator.h"
#include "gui/slicing/SlicingWorkspace.h"

namespace {

constexpr int gridParts = 10;

int core(const char* file, const char* folder) {
    try {
        const tavelin::Bitmap picture = tavelin::PictureReader::readFile(file);
        const double openPeak = bench::statusMiB("VmHWM:");
        tavelin::TTabela grid;
        grid.PictureWidth = picture.width();
        grid.PictureHeight = picture.height();
        grid.DivideEvenly(gridParts, gridParts);
        bench::resetPeak();
        const double resident = bench::statusMiB("VmRSS:");
        QElapsedTimer clock;
        clock.start();
        tavelin::PageGenerator::GeneratePage(grid, std::string(folder) + "/page.htm", picture, {},
                                             "bench");
        const double ms = clock.nsecsElapsed() / 1e6;
        std::printf("core generate %.1f ms  opened %.1f MiB  resident %.1f MiB  peak %.1f MiB\n",
                    ms, openPeak, resident, bench::statusMiB("VmHWM:"));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--core") == 0)
        return core(argv[2], argv[3]);
    if (argc != 3) {
        std::fprintf(stderr, "usage: generate_window [--core] FILE FOLDER\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tavelin::TfGlowny window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    QCoreApplication::processEvents();
    const double emptyPeak = bench::statusMiB("VmHWM:");

    if (!window.OtworzPlik(QFile::decodeName(argv[1]), true, false)) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 1;
    }
    QCoreApplication::processEvents();
    const double openPeak = bench::statusMiB("VmHWM:");
    window.action("acNarzedzieCiecie")->trigger();
    window.document().divideEvenly(gridParts, gridParts);
    // A page file chosen beforehand: no dialog.
    window.document().setPageFileName(QDir(QFile::decodeName(argv[2])).filePath("page.htm"));
    window.acUsunCieciaUpdate(); // as the idle handler would, before the command runs
    QCoreApplication::processEvents();
    bench::resetPeak();
    const double resident = bench::statusMiB("VmRSS:");

    QSignalSpy finished(&window.slicing()->pageCommand(), &tavelin::PageCommand::finished);
    QElapsedTimer clock;
    clock.start();
    window.action("acGenerujStrone")->trigger();
    if (!finished.wait(120000)) {
        std::fprintf(stderr, "no page was generated\n");
        return 1;
    }
    if (const QString error = finished.at(0).at(0).toString(); !error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const double ms = clock.nsecsElapsed() / 1e6;
    std::printf("window generate %.1f ms  empty %.1f MiB  opened %.1f MiB  resident %.1f MiB  "
                "peak %.1f MiB  %dx%d\n",
                ms, emptyPeak, openPeak, resident, bench::statusMiB("VmHWM:"),
                window.document().WorkBitmap.width(), window.document().WorkBitmap.height());
    window.document().setModified(false);
    return 0;
}
