#include "resample/LanczosResampler.h"

#include "util/CoreCount.h"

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

#include <sys/mman.h>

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

// Rounds a sum of taps to levels 0..255, with 0 in the fourth byte: the picture has 24 bits.
void store(Pixel sum, std::uint8_t* out) {
    const Pixel low = {0, 0, 0, 0};
    const Pixel high = {255, 255, 255, 0};
    sum = sum < low ? low : sum;
    sum = sum > high ? high : sum;
    const Levels levels = __builtin_convertvector(sum + 0.5f, Levels);
    for (int c = 0; c < 4; ++c)
        out[c] = static_cast<std::uint8_t>(levels[c]);
}

// The destination's memory is untouched when the workers fill it: in 2 MiB pages their
// first writes cost far fewer faults and TLB misses, as for decoded pictures.
void adviseLargePages(std::uint8_t* data, std::size_t size) {
    constexpr std::uintptr_t hugePage = std::uintptr_t{2} << 20;
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (begin + hugePage - 1) & ~(hugePage - 1);
    const std::uintptr_t last = (begin + size) & ~(hugePage - 1);
    if (last > first) {
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    }
}

// A piece of the work: destination columns left..right-1 of rows top..bottom-1.
struct Piece {
    int left = 0, right = 0, top = 0, bottom = 0;
};

// Destination columns per strip: a strip's rows filtered along x, as many as the deepest
// column window, stay in the second-level cache while its columns are filtered along y,
// however wide the picture.
constexpr int StripColumns = 512;

// One thread's work: pieces taken from nextPiece until it has none. Within a piece the
// rows filtered along x are kept in a ring just deep enough for the widest column window,
// each row only the piece's columns wide, so the ring stays in the cache however wide the
// picture. A filtered value is the same whichever thread or piece makes it, so the
// result does not depend on how the pieces are shared out.
void resampleRows(const PixelView& source, Bitmap& target, const AxisTable& xs, const AxisTable& ys,
                  const std::function<bool(Piece&)>& nextPiece) {
    const int depth = ys.span;
    const int span = xs.span;
    const auto stripFloats = static_cast<std::size_t>(StripColumns) * 4;
    std::vector<float> ring(stripFloats * static_cast<std::size_t>(depth));
    std::vector<const float*> rows(static_cast<std::size_t>(depth));
    std::vector<int> slotRow(static_cast<std::size_t>(depth));
    std::vector<float> sourceRow;

    Piece piece;
    while (nextPiece(piece)) {
        const int columns = piece.right - piece.left;
        const auto rowFloats = static_cast<std::size_t>(columns) * 4;
        // The source columns the piece's taps read.
        int sourceLeft = xs.first[static_cast<std::size_t>(piece.left)];
        int sourceRight = sourceLeft;
        for (int x = piece.left; x < piece.right; ++x) {
            sourceLeft = std::min(sourceLeft, xs.first[static_cast<std::size_t>(x)]);
            sourceRight = std::max(sourceRight, xs.first[static_cast<std::size_t>(x)] + span);
        }
        sourceRow.resize(static_cast<std::size_t>(sourceRight - sourceLeft) * 4);
        std::fill(slotRow.begin(), slotRow.end(), -1);

        const auto filterRow = [&](int y) {
            const std::uint8_t* in = source.row(y) + static_cast<std::size_t>(sourceLeft) * 4;
            for (std::size_t i = 0; i < sourceRow.size(); ++i)
                sourceRow[i] = in[i];
            float* out = ring.data() + static_cast<std::size_t>(y % depth) * rowFloats;
            const auto start = [&](int x) {
                return sourceRow.data() + static_cast<std::size_t>(
                                              xs.first[static_cast<std::size_t>(x)] - sourceLeft) *
                                              4;
            };
            int x = piece.left;
            // Two pixels at a time: their sums are apart, so one need not wait for the other.
            for (; x + 1 < piece.right; x += 2, out += 8) {
                const float* w0 = xs.at(x);
                const float* w1 = xs.at(x + 1);
                const float* p0 = start(x);
                const float* p1 = start(x + 1);
                Pixel sum0 = {0, 0, 0, 0};
                Pixel sum1 = {0, 0, 0, 0};
                for (int k = 0; k < span; ++k, p0 += 4, p1 += 4) {
                    Pixel value0;
                    Pixel value1;
                    std::memcpy(&value0, p0, sizeof value0);
                    std::memcpy(&value1, p1, sizeof value1);
                    sum0 += w0[k] * value0;
                    sum1 += w1[k] * value1;
                }
                std::memcpy(out, &sum0, sizeof sum0);
                std::memcpy(out + 4, &sum1, sizeof sum1);
            }
            if (x < piece.right) {
                const float* w = xs.at(x);
                const float* p = start(x);
                Pixel sum = {0, 0, 0, 0};
                for (int k = 0; k < span; ++k, p += 4) {
                    Pixel value;
                    std::memcpy(&value, p, sizeof value);
                    sum += w[k] * value;
                }
                std::memcpy(out, &sum, sizeof sum);
            }
        };

        for (int y = piece.top; y < piece.bottom; ++y) {
            const int top = ys.first[static_cast<std::size_t>(y)];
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
            std::uint8_t* out = target.row(y) + static_cast<std::size_t>(piece.left) * 4;
            // Each pixel's sum stays in a register through all of its taps; two pixels at
            // a time, as along x.
            std::size_t i = 0;
            for (; i + 8 <= rowFloats; i += 8) {
                Pixel sum0 = {0, 0, 0, 0};
                Pixel sum1 = {0, 0, 0, 0};
                for (int k = 0; k < taps; ++k) {
                    const float* p = rows[static_cast<std::size_t>(k)] + i;
                    Pixel value0;
                    Pixel value1;
                    std::memcpy(&value0, p, sizeof value0);
                    std::memcpy(&value1, p + 4, sizeof value1);
                    sum0 += w[k] * value0;
                    sum1 += w[k] * value1;
                }
                store(sum0, out + i);
                store(sum1, out + i + 4);
            }
            for (; i < rowFloats; i += 4) {
                Pixel sum = {0, 0, 0, 0};
                for (int k = 0; k < taps; ++k) {
                    Pixel value;
                    std::memcpy(&value, rows[static_cast<std::size_t>(k)] + i, sizeof value);
                    sum += w[k] * value;
                }
                store(sum, out + i);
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
    adviseLargePages(target.data(), target.byteSize());

    if (threads <= 0)
        threads = std::clamp(UsableCores(), 1, 16);
    // Small pictures are not worth a thread.
    const auto pixels = static_cast<long long>(width) * height;
    const int strips = (width + StripColumns - 1) / StripColumns;
    const int workers = static_cast<int>(std::clamp<long long>(
        std::min<long long>(threads, pixels / 65536), 1, static_cast<long long>(strips) * height));
    // Pieces are handed out one at a time, so that a thread the system holds back leaves
    // the rest of the work to the others: at least eight a thread, each strip as few runs
    // of rows as that allows, since every run fills its ring afresh.
    const int runs = std::clamp((workers * 8 + strips - 1) / strips, 1, height);
    const int runRows = (height + runs - 1) / runs;
    const int pieces = strips * ((height + runRows - 1) / runRows);
    std::atomic<int> nextIndex{0};
    const auto nextPiece = [&](Piece& piece) {
        const int index = nextIndex.fetch_add(1);
        if (index >= pieces)
            return false;
        piece.left = index % strips * StripColumns;
        piece.right = std::min(width, piece.left + StripColumns);
        piece.top = index / strips * runRows;
        piece.bottom = std::min(height, piece.top + runRows);
        return true;
    };
    std::vector<std::exception_ptr> failures(static_cast<std::size_t>(workers));
    const auto work = [&](int worker) {
        try {
            resampleRows(source, target, xs, ys, nextPiece);
        } catch (...) {
            failures[static_cast<std::size_t>(worker)] = std::current_exception();
            nextIndex = pieces; // the others stop at their next piece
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
