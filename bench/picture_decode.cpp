// Decodes one picture file with PictureReader, several times, and prints the best wall
// and CPU (user + system) milliseconds of one decode, file reading included, so that
// bench/decode.sh can set it beside other decoders. Process start-up is left out: the
// program loads its libraries once, not per picture.
#include "picture/PictureReader.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include <sys/resource.h>

namespace {

double cpuMilliseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: picture_decode FILE [REPEATS]\n");
        return 2;
    }
    const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
    try {
        double bestWall = 1e30;
        double bestCpu = 1e30;
        for (int i = 0; i < repeats; ++i) {
            const double cpuStart = cpuMilliseconds();
            const auto start = std::chrono::steady_clock::now();
            const tavelin::Bitmap picture = tavelin::PictureReader::readFile(argv[1]);
            const std::chrono::duration<double, std::milli> wall =
                std::chrono::steady_clock::now() - start;
            bestWall = std::min(bestWall, wall.count());
            bestCpu = std::min(bestCpu, cpuMilliseconds() - cpuStart);
            if (i == 0) {
                std::fprintf(stderr, "%d x %d\n", picture.width(), picture.height());
            }
        }
        std::printf("%.0f %.0f\n", bestWall, bestCpu);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
