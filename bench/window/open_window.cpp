// Opens one big picture in the window on the offscreen platform and times what a user
// waits for: from OtworzPlik to the first finished paint of the view, a switch to the cut
// tool, and one zoom step, each up to its finished paint. With --decode it times only the
// decode, as tavelin-slice does it, for comparison. Prints milliseconds and the peak
// resident memory in MiB.
//   open_window FILE            the window
//   open_window --decode FILE   PictureReader alone
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <string>

#include "../ProcessMemory.h"
#include "gui/document/Document.h"
#include "gui/document/PictureView.h"
#include "gui/window/TfGlowny.h"
#include "picture/PictureReader.h"

namespace {

// Counts the view's paint events; a paint is finished when the event loop returns.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// Runs the event loop until the view has painted once more than before.
void waitForPaint(PaintCounter& counter, int before) {
    while (counter.paints == before)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--decode") == 0) {
        try {
            QElapsedTimer clock;
            clock.start();
            const tavelin::Bitmap picture = tavelin::PictureReader::readFile(argv[2]);
            const double ms = clock.nsecsElapsed() / 1e6;
            std::printf("decode %.1f ms  %dx%d  peak %.1f MiB\n", ms, picture.width(),
                        picture.height(), bench::statusMiB("VmHWM:"));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: open_window FILE | open_window --decode FILE\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tavelin::TfGlowny window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    PaintCounter counter;
    window.Image()->installEventFilter(&counter);
    QCoreApplication::processEvents();
    const double emptyPeak = bench::statusMiB("VmHWM:");

    QElapsedTimer clock;
    int before = counter.paints;
    clock.start();
    if (!window.OtworzPlik(QFile::decodeName(argv[1]), true, true))
        return 1;
    waitForPaint(counter, before);
    const double openMs = clock.nsecsElapsed() / 1e6;
    const double openPeak = bench::statusMiB("VmHWM:");

    before = counter.paints;
    clock.restart();
    window.action("acNarzedzieCiecie")->trigger();
    waitForPaint(counter, before);
    const double toolMs = clock.nsecsElapsed() / 1e6;

    before = counter.paints;
    clock.restart();
    window.action("acPowieksz")->trigger();
    waitForPaint(counter, before);
    const double zoomMs = clock.nsecsElapsed() / 1e6;

    std::printf("open %.1f ms  tool %.1f ms  zoom %.1f ms  peak %.1f MiB  empty %.1f MiB  "
                "%dx%d\n",
                openMs, toolMs, zoomMs, openPeak, emptyPeak, window.document().WorkBitmap.width(),
                window.document().WorkBitmap.height());
    return 0;
}
