/*
 * Scores how alike two 8-bit planes are under a sliding Gaussian window, as an overall mean and
 * the mean of the worst block. The constructor packs the reference and stores its filtered means
 * and squares; Against reads these for each comparison and filters only what depends on the other
 * plane. Both filter in two passes: each row across into a ring of eleven slots, then down the
 * ring once it holds a full window, so no whole filtered plane is needed in between. Planes too
 * small for one window bypass this and go to Ssim.
 */
#include "quality/GaussianSsim.h"

#include "quality/Ssim.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace tavelin {

namespace {

constexpr int Taps = 2 * GaussianSsim::Radius + 1;

// The window's weights, summing to one, as scipy's gaussian filter makes them.
std::array<float, Taps> Weights() {
    // Normalised in double and only then narrowed to float, so the rounding happens once per
    // weight. The centre tap is 1 before the division and about 0.266 after it.
    std::array<double, Taps> exact{};
    double sum = 0;
    for (int k = 0; k < Taps; ++k) {
        const double d = k - GaussianSsim::Radius;
        exact[k] = std::exp(-0.5 * d * d / (GaussianSsim::Sigma * GaussianSsim::Sigma));
        sum += exact[k];
    }
    std::array<float, Taps> weights{};
    for (int k = 0; k < Taps; ++k) {
        weights[k] = static_cast<float>(exact[k] / sum);
    }
    return weights;
}

const std::array<float, Taps>& TheWeights() {
    // Built on the first call and shared by all later ones; the language makes this initialisation
    // happen once even with several threads.
    static const std::array<float, Taps> weights = Weights();
    return weights;
}

// out[i] = Σ weights[k] · in[i + k] for the count outputs of a row; the window is
// symmetric, so pairs of samples share a weight.
void FilterRow(const float* in, float* out, int count) {
    // Reads count + 10 samples of in, so a row of width samples yields width - 10 outputs.
    const auto& g = TheWeights();
    constexpr int r = GaussianSsim::Radius;
    for (int i = 0; i < count; ++i) {
        // The centre tap has no partner. Assigning here also clears whatever out held before,
        // which the additions below rely on.
        out[i] = g[r] * in[i + r];
    }
    // The outer loop runs over taps, so the inner one applies a single weight to a whole row.
    // Offset 0 pairs with 10, and 4 with 6.
    for (int k = 0; k < r; ++k) {
        const float w = g[k];
        const float* a = in + k;
        const float* b = in + (Taps - 1 - k);
        for (int i = 0; i < count; ++i) {
            out[i] += w * (a[i] + b[i]);
        }
    }
}

// out[i] = Σ weights[k] · rows[k][i], rows the Taps rows of the window, top first.
void FilterColumn(const float* const* rows, float* out, int count) {
    const auto& g = TheWeights();
    constexpr int r = GaussianSsim::Radius;
    for (int i = 0; i < count; ++i) {
        out[i] = g[r] * rows[r][i];
    }
    // The rows come as pointers, so they may lie anywhere in the ring, but their order must be
    // that of the picture for the pairs to match.
    for (int k = 0; k < r; ++k) {
        const float w = g[k];
        const float* a = rows[k];
        const float* b = rows[Taps - 1 - k];
        for (int i = 0; i < count; ++i) {
            out[i] += w * (a[i] + b[i]);
        }
    }
}

// Edges of about size-long parts of length, at least one part.
std::vector<int> Parts(int length, int size) {
    // Rounds to the nearest number of parts, so no thin remainder is left over: 90 by 32 gives
    // three parts with edges 0, 30, 60, 90, while 40 stays one part.
    const int count = std::max(1, (length + size / 2) / size);
    std::vector<int> edges(count + 1);
    for (int i = 0; i <= count; ++i) {
        edges[i] = static_cast<int>(static_cast<long long>(i) * length / count);
    }
    return edges;
}

} // namespace

// Negative sizes count as zero. The copy drops the stride, so reference_ has rows exactly width_
// bytes apart.
GaussianSsim::GaussianSsim(const std::uint8_t* reference, int width, int height, int stride)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      small_(width < Taps || height < Taps),
      reference_(static_cast<std::size_t>(width_) * height_) {
    for (int y = 0; y < height_; ++y) {
        std::copy_n(reference + static_cast<std::size_t>(y) * stride, width_,
                    reference_.data() + static_cast<std::size_t>(y) * width_);
    }
    if (small_) {
        return;
    }
    const int outWidth = width_ - Taps + 1;
    const int outHeight = height_ - Taps + 1;
    meanX_.resize(static_cast<std::size_t>(outWidth) * outHeight);
    squareX_.resize(meanX_.size());
    // The rows filtered across, Taps of them kept in turn.
    std::vector<float> ring(static_cast<std::size_t>(2) * Taps * outWidth);
    std::vector<float> x(width_), xx(width_);
    for (int row = 0; row < height_; ++row) {
        const std::uint8_t* in = reference_.data() + static_cast<std::size_t>(row) * width_;
        for (int i = 0; i < width_; ++i) {
            // Centring keeps the squares at or below 16384 instead of 65025, so less float
            // precision is lost when the squared mean is later subtracted. Against must shift by
            // the same 128.
            x[i] = static_cast<float>(in[i]) - 128.0f;
            xx[i] = x[i] * x[i];
        }
        // A slot holds one row's means, then its squares. Row 11 overwrites row 0, which the
        // window starting at row 1 no longer needs.
        float* slot = ring.data() + static_cast<std::size_t>(row % Taps) * 2 * outWidth;
        FilterRow(x.data(), slot, outWidth);
        FilterRow(xx.data(), slot + outWidth, outWidth);
        if (row < Taps - 1) {
            continue;
        }
        const int top = row - (Taps - 1);
        std::array<const float*, Taps> means{}, squares{};
        // Puts the slots back in picture order: for top 2 they are 2 to 10, then 0 and 1.
        for (int k = 0; k < Taps; ++k) {
            const float* s =
                ring.data() + static_cast<std::size_t>((top + k) % Taps) * 2 * outWidth;
            means[k] = s;
            squares[k] = s + outWidth;
        }
        const std::size_t at = static_cast<std::size_t>(top) * outWidth;
        FilterColumn(means.data(), meanX_.data() + at, outWidth);
        FilterColumn(squares.data(), squareX_.data() + at, outWidth);
    }
}

GaussianSsim::Pooled GaussianSsim::Against(const std::uint8_t* other) const {
    if (width_ == 0 || height_ == 0) {
        return Pooled{};
    }
    if (small_) {
        // One stride serves both planes because each is packed to width_.
        const double mean = Ssim::Mean(reference_.data(), other, width_, height_, width_);
        return Pooled{mean, mean};
    }
    const int outWidth = width_ - Taps + 1;
    const int outHeight = height_ - Taps + 1;
    const std::vector<int> columns = Parts(outWidth, Block);
    const std::vector<int> rows = Parts(outHeight, Block);
    const int across = static_cast<int>(columns.size()) - 1;
    std::vector<double> blocks(static_cast<std::size_t>(across) * (rows.size() - 1));
    std::vector<float> ring(static_cast<std::size_t>(3) * Taps * outWidth);
    std::vector<float> y(width_), yy(width_), xy(width_);
    std::vector<float> my(outWidth), eyy(outWidth), exy(outWidth), values(outWidth);
    constexpr float c1 = static_cast<float>(Ssim::C1);
    constexpr float c2 = static_cast<float>(Ssim::C2);
    double total = 0;
    int blockRow = 0;
    for (int row = 0; row < height_; ++row) {
        const std::uint8_t* in = other + static_cast<std::size_t>(row) * width_;
        const std::uint8_t* ref = reference_.data() + static_cast<std::size_t>(row) * width_;
        for (int i = 0; i < width_; ++i) {
            const float a = static_cast<float>(ref[i]) - 128.0f;
            const float b = static_cast<float>(in[i]) - 128.0f;
            y[i] = b;
            yy[i] = b * b;
            xy[i] = a * b;
        }
        // Three filtered rows per slot here: the samples, their squares and their products with
        // the reference.
        float* slot = ring.data() + static_cast<std::size_t>(row % Taps) * 3 * outWidth;
        FilterRow(y.data(), slot, outWidth);
        FilterRow(yy.data(), slot + outWidth, outWidth);
        FilterRow(xy.data(), slot + 2 * outWidth, outWidth);
        if (row < Taps - 1) {
            continue;
        }
        const int top = row - (Taps - 1);
        std::array<const float*, Taps> s1{}, s2{}, s3{};
        for (int k = 0; k < Taps; ++k) {
            const float* s =
                ring.data() + static_cast<std::size_t>((top + k) % Taps) * 3 * outWidth;
            s1[k] = s;
            s2[k] = s + outWidth;
            s3[k] = s + 2 * outWidth;
        }
        FilterColumn(s1.data(), my.data(), outWidth);
        FilterColumn(s2.data(), eyy.data(), outWidth);
        FilterColumn(s3.data(), exy.data(), outWidth);
        const float* mx = meanX_.data() + static_cast<std::size_t>(top) * outWidth;
        const float* exx = squareX_.data() + static_cast<std::size_t>(top) * outWidth;
        for (int i = 0; i < outWidth; ++i) {
            // Variances and covariance of the centred samples; the means back at their level.
            const float vx = exx[i] - mx[i] * mx[i];
            const float vy = eyy[i] - my[i] * my[i];
            const float cxy = exy[i] - mx[i] * my[i];
            // Shifting leaves variances and covariance unchanged but not the luminance term, which
            // needs the true level: a flat plane of 100 has mx -28 and ux 100.
            const float ux = mx[i] + 128.0f;
            const float uy = my[i] + 128.0f;
            values[i] =
                (2 * ux * uy + c1) * (2 * cxy + c2) / ((ux * ux + uy * uy + c1) * (vx + vy + c2));
        }
        // Edges rise strictly and the last equals outHeight, which top never reaches, so blockRow
        // stays in range. With edges 0, 30, 60, 90, top 30 moves on to the second block row.
        while (top >= rows[blockRow + 1]) {
            ++blockRow;
        }
        double* blockSums = blocks.data() + static_cast<std::size_t>(blockRow) * across;
        for (int b = 0; b < across; ++b) {
            double sum = 0;
            for (int i = columns[b]; i < columns[b + 1]; ++i) {
                sum += values[i];
            }
            blockSums[b] += sum;
            total += sum;
        }
    }
    Pooled pooled;
    // Every window position counts equally; averaging the block means instead would favour smaller
    // blocks.
    pooled.mean = total / (static_cast<double>(outWidth) * outHeight);
    pooled.worstBlock = 1.0;
    bool first = true;
    for (std::size_t j = 0; j + 1 < rows.size(); ++j) {
        for (int b = 0; b < across; ++b) {
            const double area =
                static_cast<double>(columns[b + 1] - columns[b]) * (rows[j + 1] - rows[j]);
            const double mean = blocks[j * across + b] / area;
            // The first block's mean replaces the initial 1.0 outright, so the result is always
            // the mean of a real block.
            pooled.worstBlock = first ? mean : std::min(pooled.worstBlock, mean);
            first = false;
        }
    }
    return pooled;
}

} // namespace tavelin
