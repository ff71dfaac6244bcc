// Times the effects engine on a 6000 x 4000 picture in memory: the box blur of radius 5
// against its plain per-pixel version, the throughput of the per-pixel effects, and the
// seven effects of the effects dialog as the dialog runs them: a preview recompute at
// 320 x 240 and "Zastosuj" on the whole picture, each beside its plain version.
// Usage: effects_bench [--raw FILE] [--no-plain]
//   --raw FILE  also writes the test picture as raw bytes (B, G, R, fourth byte) for a
//               peer to load.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "effects/EffectCatalogue.h"
#include "effects/PlainEffects.h"
#include "effects/TEffects.h"
#include "util/Random.h"

using namespace tavelin;

namespace {

constexpr int Width = 6000;
constexpr int Height = 4000;

Bitmap testPicture() {
    Bitmap b = Bitmap::uninitialized(Width, Height);
    std::mt19937 gen(2024);
    auto* words = reinterpret_cast<std::uint32_t*>(b.data());
    for (std::size_t i = 0; i < b.byteSize() / 4; ++i) {
        words[i] = gen();
    }
    return b;
}

// Wall time and processor time of all threads, in seconds. On a busy machine the
// processor time is the steadier of the two.
struct Timing {
    double wall = 1e100;
    double cpu = 1e100;
};

double cpuNow() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

template <class F> Timing measure(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = cpuNow();
    f();
    Timing t;
    t.cpu = cpuNow() - cpuStart;
    t.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return t;
}

// Median wall time of runs, in seconds: steadier than the best on a shared machine
// for work of a few milliseconds.
template <class F> double medianOf(int runs, F&& f) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        times.push_back(measure(f).wall);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

template <class F> Timing bestOf(int runs, F&& f) {
    Timing best;
    for (int i = 0; i < runs; ++i) {
        const Timing t = measure(f);
        best.wall = std::min(best.wall, t.wall);
        best.cpu = std::min(best.cpu, t.cpu);
    }
    return best;
}

} // namespace

int main(int argc, char** argv) {
    std::string rawPath;
    bool runPlain = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--raw") == 0 && i + 1 < argc) {
            rawPath = argv[++i];
        } else if (std::strcmp(argv[i], "--no-plain") == 0) {
            runPlain = false;
        } else {
            std::fprintf(stderr, "usage: %s [--raw FILE] [--no-plain]\n", argv[0]);
            return 2;
        }
    }
    Bitmap picture = testPicture();
    if (!rawPath.empty()) {
        std::ofstream out(rawPath, std::ios::binary);
        out.write(reinterpret_cast<const char*>(picture.data()),
                  static_cast<std::streamsize>(picture.byteSize()));
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", rawPath.c_str());
            return 1;
        }
    }
    const double megapixels = static_cast<double>(Width) * Height / 1e6;
    TEffects fx;
    Bitmap target;

    const Timing fast = bestOf(5, [&] { fx.Blur(picture, target, AllChannels, 5); });
    std::printf("blur_fast_seconds %.4f\n", fast.wall);
    std::printf("blur_fast_cpu_seconds %.4f\n", fast.cpu);
    if (runPlain) {
        Bitmap plainTarget;
        const Timing slow = measure([&] { plain::Blur(fx, picture, plainTarget, AllChannels, 5); });
        std::printf("blur_plain_seconds %.4f\n", slow.wall);
        std::printf("blur_plain_cpu_seconds %.4f\n", slow.cpu);
        std::printf("blur_same_bytes %s\n", plainTarget == target ? "yes" : "NO");
    }

    Bitmap work = picture;
    const Timing contrast = bestOf(3, [&] {
        fx.Contrast(work, AllChannels, {100, 100, 100, 100});
    });
    const Timing saturation = bestOf(3, [&] { fx.Saturation(work, AllChannels, 100); });
    const Timing negative = bestOf(3, [&] { fx.Negative(work, AllChannels); });
    Random::global().setSeed(1);
    const Timing noise = bestOf(3, [&] { fx.Noise(work, AllChannels, 20); });
    const std::pair<const char*, Timing> rates[] = {{"contrast", contrast},
                                                    {"saturation", saturation},
                                                    {"negative", negative},
                                                    {"noise", noise}};
    for (const auto& [name, t] : rates) {
        std::printf("%s_mpix_per_s %.0f\n", name, megapixels / t.wall);
        std::printf("%s_mpix_per_cpu_s %.0f\n", name, megapixels / t.cpu);
    }

    // The dialog's calls, with positions a user might choose. A preview recompute
    // starts from the unprocessed part, as the dialog does; "Zastosuj" works on the
    // picture in place (the blur reads a copy the engine takes).
    const char* names[EffectCatalogue::Count] = {"adjust",   "blur",  "brightness", "contrast",
                                                 "negative", "noise", "saturation"};
    const EffectCatalogue::Positions chosen[EffectCatalogue::Count] = {
        {40, -30, 20}, {5, 0, 0}, {50, 0, 0}, {100, 0, 0}, {1, 0, 0}, {20, 0, 0}, {100, 0, 0}};
    const Bitmap part = picture.copyRect(0, 0, 320, 240);
    for (int tag = 0; tag < EffectCatalogue::Count; ++tag) {
        const EffectCatalogue::Entry& entry = EffectCatalogue::entry(tag);
        Bitmap source = part;
        Bitmap target = part;
        const auto recompute = [&](EffectCatalogue::Call call) {
            return [&, call] {
                if (!entry.ReadsSource) {
                    std::memcpy(target.data(), source.data(), source.byteSize());
                }
                call(fx, source, target, chosen[tag]);
            };
        };
        std::printf("preview_%s_ms %.3f\n", names[tag], 1e3 * medianOf(201, recompute(entry.Run)));
        if (runPlain) {
            std::printf("preview_plain_%s_ms %.3f\n", names[tag],
                        1e3 * medianOf(11, recompute(entry.RunPlain)));
        }
    }
    for (int tag = 0; tag < EffectCatalogue::Count; ++tag) {
        const EffectCatalogue::Entry& entry = EffectCatalogue::entry(tag);
        Bitmap whole = picture;
        const Timing fastApply = bestOf(3, [&] { entry.Run(fx, whole, whole, chosen[tag]); });
        std::printf("apply_%s_seconds %.4f\n", names[tag], fastApply.wall);
        std::printf("apply_%s_cpu_seconds %.4f\n", names[tag], fastApply.cpu);
        if (runPlain) {
            whole = picture;
            const Timing slowApply =
                measure([&] { entry.RunPlain(fx, whole, whole, chosen[tag]); });
            std::printf("apply_plain_%s_seconds %.4f\n", names[tag], slowApply.wall);
            std::printf("apply_plain_%s_cpu_seconds %.4f\n", names[tag], slowApply.cpu);
        }
    }
    return 0;
}
