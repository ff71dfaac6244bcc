#include "quality/Ssim.h"

#include <algorithm>
#include <vector>

namespace tavelin {

double Ssim::OfSums(std::int64_t n, std::int64_t sx, std::int64_t sy, std::int64_t sxx,
                    std::int64_t syy, std::int64_t sxy) {
    const double count = static_cast<double>(n);
    const double mx = static_cast<double>(sx) / count;
    const double my = static_cast<double>(sy) / count;
    // n·Σx² − (Σx)² is exact in integers; divided by n(n − 1) it is the unbiased variance.
    const double unbias = n > 1 ? count * (count - 1) : 1.0;
    const double vx = n > 1 ? static_cast<double>(n * sxx - sx * sx) / unbias : 0.0;
    const double vy = n > 1 ? static_cast<double>(n * syy - sy * sy) / unbias : 0.0;
    const double cxy = n > 1 ? static_cast<double>(n * sxy - sx * sy) / unbias : 0.0;
    return (2 * mx * my + C1) * (2 * cxy + C2) / ((mx * mx + my * my + C1) * (vx + vy + C2));
}

namespace {

// The sum of the indices of a row of windows of n samples each, from their sums, as
// OfSums computes them one by one. Sums of at most 64 samples of 8 bits fit 32 bits, and
// n·Σx² − (Σx)² is exact in doubles.
double RowOfWindows(std::int64_t n, const std::int32_t* sx, const std::int32_t* sy,
                    const std::int32_t* sxx, const std::int32_t* syy, const std::int32_t* sxy,
                    int count, double* values) {
    const double count_n = static_cast<double>(n);
    const double inverse = n > 1 ? 1.0 / (count_n * (count_n - 1)) : 0.0;
    const double c1 = Ssim::C1 * count_n * count_n; // the luminance term scaled by n²
    for (int i = 0; i < count; ++i) {
        const double x = sx[i], y = sy[i];
        const double vx = (count_n * sxx[i] - x * x) * inverse;
        const double vy = (count_n * syy[i] - y * y) * inverse;
        const double cxy = (count_n * sxy[i] - x * y) * inverse;
        values[i] =
            (2 * x * y + c1) * (2 * cxy + Ssim::C2) / ((x * x + y * y + c1) * (vx + vy + Ssim::C2));
    }
    // Summed in order, apart from the loop above, which may then run several windows at once.
    double total = 0;
    for (int i = 0; i < count; ++i) {
        total += values[i];
    }
    return total;
}

} // namespace

double Ssim::Mean(const std::uint8_t* a, const std::uint8_t* b, int width, int height, int stride) {
    if (width <= 0 || height <= 0) {
        return 1.0;
    }
    const int ww = std::min(Window, width);
    const int wh = std::min(Window, height);
    const std::int64_t n = static_cast<std::int64_t>(ww) * wh;
    // Column sums over the wh rows of the current window position, five per column.
    std::vector<std::int32_t> cx(width), cy(width), cxx(width), cyy(width), cxy(width);
    auto addRow = [&](int y, int sign) {
        const std::uint8_t* ra = a + static_cast<std::size_t>(y) * stride;
        const std::uint8_t* rb = b + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            const std::int32_t va = ra[x];
            const std::int32_t vb = rb[x];
            cx[x] += sign * va;
            cy[x] += sign * vb;
            cxx[x] += sign * va * va;
            cyy[x] += sign * vb * vb;
            cxy[x] += sign * va * vb;
        }
    };
    for (int y = 0; y < wh; ++y) {
        addRow(y, 1);
    }
    // Window sums along one row of window positions, then their indices in one pass the
    // compiler can vectorise.
    const int positions = width - ww + 1;
    std::vector<std::int32_t> wx(positions), wy(positions), wxx(positions), wyy(positions),
        wxy(positions);
    std::vector<double> values(positions);
    double total = 0;
    for (int top = 0;; ++top) {
        std::int32_t sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
        for (int x = 0; x < ww; ++x) {
            sx += cx[x];
            sy += cy[x];
            sxx += cxx[x];
            syy += cyy[x];
            sxy += cxy[x];
        }
        for (int left = 0;; ++left) {
            wx[left] = sx;
            wy[left] = sy;
            wxx[left] = sxx;
            wyy[left] = syy;
            wxy[left] = sxy;
            if (left + 1 >= positions) {
                break;
            }
            const int in = left + ww;
            sx += cx[in] - cx[left];
            sy += cy[in] - cy[left];
            sxx += cxx[in] - cxx[left];
            syy += cyy[in] - cyy[left];
            sxy += cxy[in] - cxy[left];
        }
        total += RowOfWindows(n, wx.data(), wy.data(), wxx.data(), wyy.data(), wxy.data(),
                              positions, values.data());
        if (top + wh >= height) {
            break;
        }
        addRow(top + wh, 1);
        addRow(top, -1);
    }
    const double windows =
        static_cast<double>(width - ww + 1) * static_cast<double>(height - wh + 1);
    return total / windows;
}

} // namespace tavelin
