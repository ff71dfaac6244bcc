#include "resample/LanczosResampler.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <thread>

namespace tavelin {

namespace {

double sinc(double x) {
    if (x == 0.0)
        return 1.0;
    const double px = std::numbers::pi * x;
    return std::sin(px) / px;
}

// The taps of every destination position along one axis, as single-precision weights
// padded to the widest window so that position d starts at weights[d * span].
struct AxisTable {
    std::vector<int> first;
    std::vector<int> count;
    std::vector<float> weights;
    int span = 0;

    AxisTable(int sourceSize, int destinationSize) {
        const auto size = static_cast<std::size_t>(destinationSize);
        first.resize(size);
        count.resize(size);
        std::vector<LanczosResampler::Taps> all(size);
        for (int d = 0; d < destinationSize; ++d) {
            all[static_cast<std::size_t>(d)] =
                LanczosResampler::tapsFor(d, sourceSize, destinationSize);
            span =
                std::max(span, static_cast<int>(all[static_cast<std::size_t>(d)].weights.size()));
        }
        weights.assign(size * static_cast<std::size_t>(span), 0.0f);
        for (std::size_t d = 0; d < size; ++d) {
            first[d] = all[d].first;
            count[d] = static_cast<int>(all[d].weights.size());
            std::transform(all[d].weights.begin(), all[d].weights.end(),
                           weights.begin() + static_cast<std::ptrdiff_t>(d * span),
                           [](double w) { return static_cast<float>(w); });
        }
    }
    const float* at(int d) const {
        return weights.data() + static_cast<std::size_t>(d) * static_cast<std::size_t>(span);
    }
};

// One thread's share: destination rows begin..end. The rows filtered along x are kept in
// a ring just deep enough for the widest column window, so a band holds a few rows of
// the destination's width, never an intermediate picture.
void resampleRows(const Bitmap& source, Bitmap& target, const AxisTable& xs, const AxisTable& ys,
                  int begin, int end) {
    const int sourceWidth = source.width();
    const int width = target.width();
    const auto rowFloats = static_cast<std::size_t>(width) * 4;
    const int depth = ys.span;
    std::vector<float> ring(rowFloats * static_cast<std::size_t>(depth));
    std::vector<float> sourceRow(static_cast<std::size_t>(sourceWidth) * 4);
    std::vector<float> sum(rowFloats);
    std::vector<int> slotRow(static_cast<std::size_t>(depth), -1); // the row each slot holds

    const auto filterRow = [&](int y) {
        const std::uint8_t* in = source.row(y);
        for (std::size_t i = 0; i < sourceRow.size(); ++i)
            sourceRow[i] = in[i];
        float* out = ring.data() + static_cast<std::size_t>(y % depth) * rowFloats;
        for (int x = 0; x < width; ++x) {
            const float* w = xs.at(x);
            const float* p = sourceRow.data() + static_cast<std::size_t>(xs.first[x]) * 4;
            float b = 0, g = 0, r = 0, q = 0;
            for (int k = 0, n = xs.count[x]; k < n; ++k, p += 4) {
                b += w[k] * p[0];
                g += w[k] * p[1];
                r += w[k] * p[2];
                q += w[k] * p[3];
            }
            float* o = out + static_cast<std::size_t>(x) * 4;
            o[0] = b;
            o[1] = g;
            o[2] = r;
            o[3] = q;
        }
    };

    for (int y = begin; y < end; ++y) {
        const int top = ys.first[y];
        const int bottom = top + ys.count[y];
        for (int row = top; row < bottom; ++row) {
            int& held = slotRow[static_cast<std::size_t>(row % depth)];
            if (held != row) {
                filterRow(row);
                held = row;
            }
        }

        const float* w = ys.at(y);
        const float* first = ring.data() + static_cast<std::size_t>(top % depth) * rowFloats;
        for (std::size_t i = 0; i < rowFloats; ++i)
            sum[i] = w[0] * first[i];
        for (int k = 1; k < ys.count[y]; ++k) {
            const float* rowK =
                ring.data() + static_cast<std::size_t>((top + k) % depth) * rowFloats;
            const float wk = w[k];
            for (std::size_t i = 0; i < rowFloats; ++i)
                sum[i] += wk * rowK[i];
        }
        std::uint8_t* out = target.row(y);
        for (std::size_t i = 0; i < rowFloats; ++i) {
            const float v = std::clamp(sum[i], 0.0f, 255.0f) + 0.5f;
            out[i] = static_cast<std::uint8_t>(v);
        }
        for (int x = 0; x < width; ++x)
            out[static_cast<std::size_t>(x) * 4 + 3] = 0; // a 24-bit picture: no fourth byte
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
    if (source.empty())
        throw std::invalid_argument("resample: empty source picture");
    if (width < 1 || height < 1)
        throw std::invalid_argument("resample: size below 1 pixel");
    const AxisTable xs(source.width(), width);
    const AxisTable ys(source.height(), height);
    Bitmap target = Bitmap::uninitialized(width, height);

    if (threads <= 0)
        threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 16u));
    // Small pictures are not worth a thread.
    const auto pixels = static_cast<long long>(width) * height;
    const int bands = static_cast<int>(
        std::clamp<long long>(std::min<long long>(threads, pixels / 65536), 1, height));
    const auto bandStart = [&](int band) {
        return static_cast<int>(static_cast<long long>(height) * band / bands);
    };
    std::vector<std::exception_ptr> failures(static_cast<std::size_t>(bands));
    const auto runBand = [&](int band) {
        try {
            resampleRows(source, target, xs, ys, bandStart(band), bandStart(band + 1));
        } catch (...) {
            failures[static_cast<std::size_t>(band)] = std::current_exception();
        }
    };
    std::vector<std::thread> helpers;
    try {
        for (int band = 1; band < bands; ++band)
            helpers.emplace_back(runBand, band);
    } catch (...) {
        // No thread to spare: the remaining bands run here.
        for (int band = static_cast<int>(helpers.size()) + 1; band < bands; ++band)
            runBand(band);
    }
    runBand(0);
    for (std::thread& t : helpers)
        t.join();
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
    target.setDepth(24);
    return target;
}

} // namespace tavelin
