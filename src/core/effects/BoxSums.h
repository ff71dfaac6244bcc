#pragma once

#include <cstdint>
#include <vector>

#include "pixels/Bitmap.h"

namespace tavelin {

// Exact n div d for 0 <= n < 2^27 by one multiplication and one shift.
class ExactDivider {
public:
    ExactDivider() = default;
    explicit ExactDivider(std::uint32_t divisor);
    std::uint32_t operator()(std::uint32_t n) const {
        return static_cast<std::uint32_t>((static_cast<std::uint64_t>(n) * multiplier_) >> shift_);
    }

private:
    std::uint64_t multiplier_ = 1;
    int shift_ = 0;
};

// The sums over the window of radius r around every pixel of one row, per channel, with
// the window clipped at the picture's edges. Moving down a row costs one add and one
// subtract per byte, sliding along a row the same, whatever the radius.
class BoxSums {
public:
    BoxSums(const Bitmap& source, int radius);

    // Builds the column sums for row y from scratch.
    void seek(int y);
    // Moves the window down to the next row.
    void advance();
    int row() const { return y_; }
    // Per column and channel, the sum over the window's rows: columns()[4 * x + c].
    const std::uint32_t* columns() const { return columns_.data(); }

    // sums[4 * x + c] = sum of channel c over the window of pixel x of the current row.
    void rowSums(std::uint32_t* sums) const;

    // Pixels across and down the window of column x of the current row.
    int windowWidth(int x) const;
    int windowHeight() const;

private:
    const Bitmap& source_;
    int radius_;
    int y_ = 0;
    std::vector<std::uint32_t> columns_;
};

} // namespace tavelin
