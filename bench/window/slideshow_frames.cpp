// Renders the transitions of the slideshow on a 1920 x 1080 offscreen surface from a
// large JPEG, as the show does: the next picture is decoded and fitted to the screen on
// a worker thread while the frames are drawn, and every frame scales only the fitted
// picture. The peer draws each frame straight from the full-size picture. Prints the
// median and 95th percentile of the frame drawing time of both, the ratio, and the
// decode + fit time.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <vector>

#include <time.h>

#include "gui/browser/SlideDecoder.h"
#include "gui/browser/SlidePainter.h"
#include "browser/SlideTransition.h"
#include "gui/document/FileNames.h"
#include "picture/PictureReader.h"

using namespace tavelin;

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// CPU time of the whole process: Qt spreads large fills over threads of its own.
double processCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Wall and CPU time of each frame drawn: on a busy machine the wall time also measures
// how long the system kept the thread waiting. The CPU time counts a decode running
// meanwhile too, so it is shown only for frames drawn alone.
struct FrameTimes {
    std::vector<double> wall;
    std::vector<double> cpu;
};

double percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    return values[index];
}

// The 25 frames of one transition, each drawn and timed on its own.
void drawTransition(QImage& surface, const QImage& previous, const QRectF& previousPlace,
                    const QImage& next, const QRectF& nextPlace, FrameTimes& times) {
    for (int frame = 1; frame <= SlideTransition::frameCount; ++frame) {
        const auto start = Clock::now();
        const double cpuStart = processCpuMilliseconds();
        QPainter painter(&surface);
        SlidePainter::draw(painter, surface.rect(), previous, previousPlace, next, nextPlace,
                           frame * SlideTransition::progressStep);
        painter.end();
        times.cpu.push_back(processCpuMilliseconds() - cpuStart);
        times.wall.push_back(millisecondsSince(start));
    }
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: slideshow_frames PICTURE [TRANSITIONS]\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const int transitions = argc > 2 ? std::max(1, std::atoi(argv[2])) : 4;
    const QSize screen(1920, 1080);
    QImage surface(screen, QImage::Format_RGB32);
    try {
        // Ours: every transition draws while the next picture is decoded and fitted on a
        // worker, as LoadNextSlide does at the start of each transition.
        QImage shown = SlideDecoder::decodeFitted(path, screen);
        FrameTimes ours;
        std::vector<double> decodes;
        QThreadPool worker; // as the show's own: one thread that gives way to the frames
        worker.setMaxThreadCount(1);
        for (int i = 0; i < transitions; ++i) {
            const QImage previous = shown;
            const auto decodeStart = Clock::now();
            QFuture<QImage> next =
                QtConcurrent::run(&worker, [&path, screen, decodeStart, &decodes] {
                    SlideDecoder::giveWayToFrames();
                    QImage fitted = SlideDecoder::decodeFitted(path, screen);
                    decodes.push_back(millisecondsSince(decodeStart));
                    return fitted;
                });
            drawTransition(surface, previous, SlidePainter::placeOf(previous, surface.rect()),
                           shown, SlidePainter::placeOf(shown, surface.rect()), ours);
            shown = next.result();
        }

        // The same frames with nothing else running, to show what the decode costs them.
        FrameTimes alone;
        for (int i = 0; i < transitions; ++i)
            drawTransition(surface, shown, SlidePainter::placeOf(shown, surface.rect()), shown,
                           SlidePainter::placeOf(shown, surface.rect()), alone);

        // The peer: the full-size picture drawn into the same places at every frame.
        const auto decodeStart = Clock::now();
        const Bitmap decoded = PictureReader::readFile(FileNames::toPath(path));
        const double decodeOnly = millisecondsSince(decodeStart);
        const auto fitStart = Clock::now();
        const QImage fittedOnce = SlideDecoder::fit(decoded, screen);
        const double fitOnly = millisecondsSince(fitStart);
        QImage full = QImage(decoded.data(), decoded.width(), decoded.height(),
                             static_cast<qsizetype>(decoded.stride()), QImage::Format_RGB32)
                          .copy();
        for (int y = 0; y < full.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(full.scanLine(y));
            for (int x = 0; x < full.width(); ++x)
                row[x] |= 0xFF000000u;
        }
        const FittedSize fitted =
            SlideTransition::fitted(full.width(), full.height(), screen.width(), screen.height());
        const QRectF place =
            SlidePainter::placeOf(QSizeF(fitted.width, fitted.height), surface.rect());
        FrameTimes naive;
        for (int i = 0; i < transitions; ++i)
            drawTransition(surface, full, place, full, place, naive);

        const auto line = [](const char* label, const FrameTimes& times, bool cpu) {
            std::printf("%-48s wall median %6.2f p95 %6.2f ms", label, percentile(times.wall, 0.5),
                        percentile(times.wall, 0.95));
            if (cpu)
                std::printf(" | cpu median %6.2f p95 %6.2f ms", percentile(times.cpu, 0.5),
                            percentile(times.cpu, 0.95));
            std::printf("\n");
        };
        std::printf("%d x %d fitted to %d x %d on %d x %d, %d transitions of %d frames\n",
                    decoded.width(), decoded.height(), fittedOnce.width(), fittedOnce.height(),
                    screen.width(), screen.height(), transitions, SlideTransition::frameCount);
        line("frame from the fitted picture, decode meanwhile", ours, false);
        line("frame from the fitted picture, nothing else", alone, true);
        line("frame from the full-size picture (naive)", naive, true);
        std::printf("ratio naive / ours: wall p95 %.2fx; cpu median %.2fx, p95 %.2fx\n",
                    percentile(naive.wall, 0.95) / percentile(ours.wall, 0.95),
                    percentile(naive.cpu, 0.5) / percentile(alone.cpu, 0.5),
                    percentile(naive.cpu, 0.95) / percentile(alone.cpu, 0.95));
        std::printf("decode + fit on the worker: median %.0f ms (max %.0f ms); alone: decode "
                    "%.0f ms, fit %.0f ms\n",
                    percentile(decodes, 0.5), percentile(decodes, 1.0), decodeOnly, fitOnly);
        std::printf("target: p95 under 15 ms (a frame every 30 ms)\n");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
