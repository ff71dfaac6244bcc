/*
 * Holds, for one current row, the sum of each byte column over the rows the window covers, and
 * slides across those sums to get the full window sums. seek has to come first, since the
 * constructor leaves the columns at zero; after it advance moves down one row at a time, and
 * rowSums reads without changing anything. The bitmap is held by reference, so it must outlive the
 * object and keep its bytes between seek and the last advance.
 */
#include "effects/BoxSums.h"

#include <algorithm>
#include <bit>

namespace tavelin {

// The divisor must be at least 1. For sums of bytes the limit on n allows windows of up to 526344
// pixels, which covers radius 362 (725 * 725 = 525625).
ExactDivider::ExactDivider(std::uint32_t divisor) {
    // With l = ceil(log2 d), s = 27 + l and m = ceil(2^s / d), the error n (m d - 2^s)
    // stays below 2^s for n < 2^27, so floor(n m / 2^s) = floor(n / d).
    const int l = divisor <= 1 ? 0 : std::bit_width(divisor - 1);
    shift_ = 27 + l;
    // Adding divisor - 1 rounds up. For 9, l is 4, the shift 31 and the multiplier 238609295; 80
    // times that, shifted, gives 8.
    multiplier_ = ((std::uint64_t{1} << shift_) + divisor - 1) / divisor;
}

BoxSums::BoxSums(const Bitmap& source, int radius)
    : source_(source), radius_(radius), columns_(static_cast<std::size_t>(source.width()) * 4, 0) {}

void BoxSums::seek(int y) {
    y_ = y;
    std::fill(columns_.begin(), columns_.end(), 0u);
    const int top = std::max(0, y - radius_);
    const int bottom = std::min(source_.height() - 1, y + radius_);
    const std::size_t n = columns_.size();
    std::uint32_t* col = columns_.data();
    for (int r = top; r <= bottom; ++r) {
        const std::uint8_t* line = source_.row(r);
        for (std::size_t i = 0; i < n; ++i) {
            col[i] += line[i];
        }
    }
}

void BoxSums::advance() {
    // Both are relative to the row before the step: at row 5 with radius 2, row 3 leaves and row 8
    // enters. When neither lies in the picture the window already spans its whole height and the
    // sums stay valid.
    const int leaving = y_ - radius_;
    const int entering = y_ + radius_ + 1;
    const std::size_t n = columns_.size();
    std::uint32_t* col = columns_.data();
    if (leaving >= 0 && entering < source_.height()) {
        const std::uint8_t* out = source_.row(leaving);
        const std::uint8_t* in = source_.row(entering);
        for (std::size_t i = 0; i < n; ++i) {
            // The difference may wrap below zero; unsigned arithmetic is modulo 2^32, so the total
            // still comes out right.
            col[i] += static_cast<std::uint32_t>(in[i]) - out[i];
        }
    } else if (leaving >= 0) {
        const std::uint8_t* out = source_.row(leaving);
        for (std::size_t i = 0; i < n; ++i) {
            col[i] -= out[i];
        }
    } else if (entering < source_.height()) {
        const std::uint8_t* in = source_.row(entering);
        for (std::size_t i = 0; i < n; ++i) {
            col[i] += in[i];
        }
    }
    ++y_;
}

void BoxSums::rowSums(std::uint32_t* sums) const {
    const int w = source_.width();
    const std::uint32_t* col = columns_.data();
    std::uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    const int firstRight = std::min(radius_, w - 1);
    for (int x = 0; x <= firstRight; ++x) {
        s0 += col[4 * x];
        s1 += col[4 * x + 1];
        s2 += col[4 * x + 2];
        s3 += col[4 * x + 3];
    }
    // Each pixel stores its sums before the window slides on. Entering and leaving columns are
    // tested separately, as the window can be clipped on either side or on both.
    for (int x = 0; x < w; ++x) {
        std::uint32_t* out = sums + 4 * static_cast<std::size_t>(x);
        out[0] = s0;
        out[1] = s1;
        out[2] = s2;
        out[3] = s3;
        const int in = x + radius_ + 1;
        const int gone = x - radius_;
        if (in < w) {
            const std::uint32_t* c = col + 4 * static_cast<std::size_t>(in);
            s0 += c[0];
            s1 += c[1];
            s2 += c[2];
            s3 += c[3];
        }
        if (gone >= 0) {
            const std::uint32_t* c = col + 4 * static_cast<std::size_t>(gone);
            s0 -= c[0];
            s1 -= c[1];
            s2 -= c[2];
            s3 -= c[3];
        }
    }
}

// With width 10 and radius 2, column 0 has 3, column 5 has 5 and column 9 has 3.
int BoxSums::windowWidth(int x) const {
    return std::min(x + radius_, source_.width() - 1) - std::max(0, x - radius_) + 1;
}

int BoxSums::windowHeight() const {
    return std::min(y_ + radius_, source_.height() - 1) - std::max(0, y_ - radius_) + 1;
}

} // namespace tavelin
