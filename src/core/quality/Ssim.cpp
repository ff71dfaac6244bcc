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
    double total = 0;
    for (int top = 0;; ++top) {
        std::int64_t sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
        for (int x = 0; x < ww; ++x) {
            sx += cx[x];
            sy += cy[x];
            sxx += cxx[x];
            syy += cyy[x];
            sxy += cxy[x];
        }
        double row = OfSums(n, sx, sy, sxx, syy, sxy);
        for (int left = 1; left + ww <= width; ++left) {
            const int in = left + ww - 1;
            const int out = left - 1;
            sx += cx[in] - cx[out];
            sy += cy[in] - cy[out];
            sxx += cxx[in] - cxx[out];
            syy += cyy[in] - cyy[out];
            sxy += cxy[in] - cxy[out];
            row += OfSums(n, sx, sy, sxx, syy, sxy);
        }
        total += row;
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
