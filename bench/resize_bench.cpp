// Times the Lanczos-3 resampler on a decoded picture: only the resampling, from decoded
// pixels to resampled pixels, best of three, in wall time and processor time. Also reports how much
// memory the resampling added to the process (its peak resident size above the size before it), so
// that it can be compared with the destination plus one band per thread. Usage: resize_bench
// PICTURE WIDTH HEIGHT [--source-rgb FILE] [--result-rgb FILE]
//   --source-rgb FILE  writes the decoded picture as packed R, G, B bytes for a peer
//   --result-rgb FILE  writes the result the same way
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "ProcessMemory.h"
#include "picture/PictureReader.h"
#include "resample/LanczosResampler.h"

using namespace tavelin;

namespace {

void writeRgb(const Bitmap& picture, const char* path) {
    std::ofstream out(path, std::ios::binary);
    std::vector<char> row(static_cast<std::size_t>(picture.width()) * 3);
    for (int y = 0; y < picture.height(); ++y) {
        const std::uint8_t* in = picture.row(y);
        for (int x = 0; x < picture.width(); ++x) {
            row[x * 3 + 0] = static_cast<char>(in[x * 4 + 2]);
            row[x * 3 + 1] = static_cast<char>(in[x * 4 + 1]);
            row[x * 3 + 2] = static_cast<char>(in[x * 4 + 0]);
        }
        out.write(row.data(), static_cast<std::streamsize>(row.size()));
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: resize_bench PICTURE WIDTH HEIGHT [--source-rgb FILE] "
                             "[--result-rgb FILE]\n");
        return 2;
    }
    const int width = std::stoi(argv[2]);
    const int height = std::stoi(argv[3]);
    const char* sourceRgb = nullptr;
    const char* resultRgb = nullptr;
    for (int i = 4; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--source-rgb") == 0)
            sourceRgb = argv[i + 1];
        else if (std::strcmp(argv[i], "--result-rgb") == 0)
            resultRgb = argv[i + 1];
    }
    const Bitmap source = PictureReader::readFile(argv[1]);
    if (sourceRgb != nullptr)
        writeRgb(source, sourceRgb);
    malloc_trim(0);

    double best = 1e9;
    double bestCpu = 1e9;
    double added = 0; // MiB
    for (int run = 0; run < 3; ++run) {
        bench::resetPeak();
        const double before = bench::statusMiB("VmRSS:");
        const auto start = std::chrono::steady_clock::now();
        const std::clock_t cpuStart = std::clock(); // all threads of the process
        Bitmap result = LanczosResampler::resample(source, width, height);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
        bestCpu = std::min(bestCpu, static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC);
        added = std::max(added, bench::statusMiB("VmHWM:") - before);
        if (run == 0 && resultRgb != nullptr)
            writeRgb(result, resultRgb);
        result = Bitmap();
        malloc_trim(0);
    }
    // One band, an upper bound since the ring is only a strip of 512 columns wide: the ring
    // of rows filtered along x (as deep as the widest column window),
    // one source row and one sum row, four floats a pixel.
    std::size_t span = 0;
    for (int y = 0; y < height; ++y)
        span = std::max(span, LanczosResampler::tapsFor(y, source.height(), height).weights.size());
    const double bandMiB =
        static_cast<double>(span * width + source.width() + width) * 16 / (1 << 20);
    const double destinationMiB = static_cast<double>(width) * height * 4 / (1 << 20);
    // wall seconds, processor seconds, MiB added, MiB destination, MiB per band
    std::printf("%.3f %.3f %.1f %.1f %.2f\n", best, bestCpu, added, destinationMiB, bandMiB);
    return 0;
}
