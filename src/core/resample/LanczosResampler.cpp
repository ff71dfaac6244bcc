#include "resample/LanczosResampler.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <thread>

namespace tavelin {

namespace {

// The four channels of a pixel, summed in one vector operation.
typedef float Pixel __attribute__((vector_size(16)));
typedef std::int32_t Levels __attribute__((vector_size(16)));

double sinc(double x) {
    if (x == 0.0)
        return 1.0;
    const double px = std::numbers::pi * x;
    return std::sin(px) / px;
}

// The taps of every destination position along one axis as single-precision weights,
// every position with the same number of taps (span): a shorter window is padded with
// zero weights and moved left where it would pass the far edge, so that the loops over
// taps have one length and every tap reads a pixel of the source.
struct AxisTable {
    std::vector<int> first;
    std::vector<float> weights;
    int span = 0;

    // The taps are worked out twice, for the span and then for the weights, rather than
    // held for every position meanwhile.
    AxisTable(int sourceSize, int destinationSize) {
        const auto size = static_cast<std::size_t>(destinationSize);
        for (int d = 0; d < destinationSize; ++d)
            span = std::max(
                span,
                static_cast<int>(
                    LanczosResampler::tapsFor(d, sourceSize, destinationSize).weights.size()));
        first.resize(size);
        weights.assign(size * static_cast<std::size_t>(span), 0.0f);
        for (std::size_t d = 0; d < size; ++d) {
            const LanczosResampler::Taps taps =
                LanczosResampler::tapsFor(static_cast<int>(d), sourceSize, destinationSize);
            const int shift = std::max(0, taps.first + span - sourceSize);
            first[d] = taps.first - shift;
            std::transform(taps.weights.begin(), taps.weights.end(),
                           weights.begin() + static_cast<std::ptrdiff_t>(d * span + shift),
                           [](double w) { return static_cast<float>(w); });
        }
    }
    const float* at(int d) const {
        return weights.data() + static_cast<std::size_t>(d) * static_cast<std::size_t>(span);
    }
};

// One thread's work: runs of destination rows taken from nextRun until it has none. The
// rows filtered along x are kept in a ring just deep enough for the widest column window,
// so a thread holds a few rows of the destination's width, never an intermediate picture.
// A filtered row is the same whichever thread makes it, so the result does not depend on
// how the runs are shared out.
void resampleRows(const PixelView& source, Bitmap& target, const AxisTable& xs, const AxisTable& ys,
                  const std::function<bool(int&, int&)>& nextRun) {
    const int sourceWidth = source.width;
    const int width = target.width();
    const auto rowFloats = static_cast<std::size_t>(width) * 4;
    const int depth = ys.span;
    const int span = xs.span;
    std::vector<float> ring(rowFloats * static_cast<std::size_t>(depth));
    std::vector<float> sourceRow(static_cast<std::size_t>(sourceWidth) * 4);
    std::vector<const float*> rows(static_cast<std::size_t>(depth));
    std::vector<int> slotRow(static_cast<std::size_t>(depth), -1); // the row each slot holds

    const auto filterRow = [&](int y) {
        const std::uint8_t* in = source.row(y);
        for (std::size_t i = 0; i < sourceRow.size(); ++i)
            sourceRow[i] = in[i];
        float* out = ring.data() + static_cast<std::size_t>(y % depth) * rowFloats;
        for (int x = 0; x < width; ++x) {
            const float* w = xs.at(x);
            const float* p = sourceRow.data() + static_cast<std::size_t>(xs.first[x]) * 4;
            Pixel sum = {0, 0, 0, 0};
            for (int k = 0; k < span; ++k, p += 4) {
                Pixel value;
                std::memcpy(&value, p, sizeof value);
                sum += w[k] * value;
            }
            std::memcpy(out + static_cast<std::size_t>(x) * 4, &sum, sizeof sum);
        }
    };

    int begin = 0;
    int end = 0;
    while (nextRun(begin, end)) {
        for (int y = begin; y < end; ++y) {
            const int top = ys.first[y];
            const int bottom = top + depth;
            for (int row = top; row < bottom; ++row) {
                int& held = slotRow[static_cast<std::size_t>(row % depth)];
                if (held != row) {
                    filterRow(row);
                    held = row;
                }
            }

            const float* w = ys.at(y);
            const int taps = depth;
            for (int k = 0; k < taps; ++k)
                rows[static_cast<std::size_t>(k)] =
                    ring.data() + static_cast<std::size_t>((top + k) % depth) * rowFloats;
            std::uint8_t* out = target.row(y);
            // Each pixel's sum stays in a register through all of its taps.
            for (std::size_t i = 0; i < rowFloats; i += 4) {
                Pixel sum = {0, 0, 0, 0};
                for (int k = 0; k < taps; ++k) {
                    Pixel value;
                    std::memcpy(&value, rows[static_cast<std::size_t>(k)] + i, sizeof value);
                    sum += w[k] * value;
                }
                const Pixel low = {0, 0, 0, 0};
                const Pixel high = {255, 255, 255, 0}; // a 24-bit picture: no fourth byte
                sum = sum < low ? low : sum;
                sum = sum > high ? high : sum;
                const Levels levels = __builtin_convertvector(sum + 0.5f, Levels);
                out[i + 0] = static_cast<std::uint8_t>(levels[0]);
                out[i + 1] = static_cast<std::uint8_t>(levels[1]);
                out[i + 2] = static_cast<std::uint8_t>(levels[2]);
                out[i + 3] = static_cast<std::uint8_t>(levels[3]);
            }
        }
    }
}

} // namespace

double LanczosResampler::kernel(double x) {
    if (x <= -radius || x >= radius)
        return 0.0;
    return sinc(x) * sinc(x / radius);
}

LanczosResampler::Taps LanczosResampler::tapsFor(int destination, int sourceSize,
                                                 int destinationSize) {
    const double scale = static_cast<double>(sourceSize) / destinationSize;
    const double stretch = std::max(scale, 1.0); // widens the kernel when reducing
    const double support = radius * stretch;
    const double centre = (destination + 0.5) * scale;
    const auto low = static_cast<long long>(std::floor(centre - support));
    const auto high = static_cast<long long>(std::ceil(centre + support));
    const auto clampIndex = [&](long long i) {
        return static_cast<int>(std::clamp<long long>(i, 0, sourceSize - 1));
    };
    Taps taps;
    taps.first = clampIndex(low);
    std::vector<double> weights(static_cast<std::size_t>(clampIndex(high) - taps.first + 1), 0.0);
    double total = 0.0;
    for (long long i = low; i <= high; ++i) {
        const double w = kernel((static_cast<double>(i) + 0.5 - centre) / stretch);
        if (w == 0.0)
            continue;
        weights[static_cast<std::size_t>(clampIndex(i) - taps.first)] += w;
        total += w;
    }
    // Zero weights at either end of the window are dropped: they cost a tap for nothing.
    auto begin = weights.begin();
    auto end = weights.end();
    while (end - begin > 1 && *begin == 0.0)
        ++begin;
    while (end - begin > 1 && *(end - 1) == 0.0)
        --end;
    taps.first += static_cast<int>(begin - weights.begin());
    taps.weights.assign(begin, end);
    for (double& w : taps.weights)
        w /= total;
    return taps;
}

Bitmap LanczosResampler::resample(const Bitmap& source, int width, int height, int threads) {
    return resample(source.view(), width, height, threads);
}

Bitmap LanczosResampler::resample(const PixelView& source, int width, int height, int threads) {
    if (source.width < 1 || source.height < 1)
        throw std::invalid_argument("resample: empty source picture");
    if (width < 1 || height < 1)
        throw std::invalid_argument("resample: size below 1 pixel");
    const AxisTable xs(source.width, width);
    const AxisTable ys(source.height, height);
    Bitmap target = Bitmap::uninitialized(width, height);

    if (threads <= 0)
        threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 16u));
    // Small pictures are not worth a thread.
    const auto pixels = static_cast<long long>(width) * height;
    const int workers = static_cast<int>(
        std::clamp<long long>(std::min<long long>(threads, pixels / 65536), 1, height));
    // Runs of rows are handed out one at a time, so that a thread the system holds back
    // leaves the rest of the work to the others.
    const int runRows = std::max(16, height / (workers * 8));
    std::atomic<int> nextStart{0};
    const auto nextRun = [&](int& begin, int& end) {
        begin = nextStart.fetch_add(runRows);
        end = std::min(height, begin + runRows);
        return begin < height;
    };
    std::vector<std::exception_ptr> failures(static_cast<std::size_t>(workers));
    const auto work = [&](int worker) {
        try {
            resampleRows(source, target, xs, ys, nextRun);
        } catch (...) {
            failures[static_cast<std::size_t>(worker)] = std::current_exception();
            nextStart = height; // the others stop at their next run
        }
    };
    std::vector<std::thread> helpers;
    try {
        for (int worker = 1; worker < workers; ++worker)
            helpers.emplace_back(work, worker);
    } catch (...) {
        // No thread to spare: the threads there are share the work.
    }
    work(0);
    for (std::thread& t : helpers)
        t.join();
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
    target.setDepth(24);
    return target;
}

} // namespace tavelin
