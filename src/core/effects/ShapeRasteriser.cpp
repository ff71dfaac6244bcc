/*
 * Paints shapes by turning them into horizontal runs of pixels that go through one clipped row
 * painter. The clip rectangle is cut to the target once, at construction, so the picture must
 * outlive the rasteriser and keep its size. Curved and slanted edges are decided by pixel centre,
 * row by row. Empty rectangles and polygons of fewer than three points paint nothing.
 */
#include "effects/ShapeRasteriser.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tavelin {

ShapeRasteriser::ShapeRasteriser(Bitmap& target, TRect clip) : target_(target) {
    clip_.Left = std::max(0, clip.Left);
    clip_.Top = std::max(0, clip.Top);
    clip_.Right = std::min(target.width(), clip.Right);
    clip_.Bottom = std::min(target.height(), clip.Bottom);
}

void ShapeRasteriser::span(int y, int left, int right, std::uint32_t colour) {
    if (y < clip_.Top || y >= clip_.Bottom) {
        return;
    }
    left = std::max(left, clip_.Left);
    right = std::min(right, clip_.Right);
    for (int x = left; x < right; ++x) {
        target_.setPixel(x, y, colour);
    }
}

void ShapeRasteriser::fillRect(TRect rect, std::uint32_t colour) {
    for (int y = rect.Top; y < rect.Bottom; ++y) {
        span(y, rect.Left, rect.Right, colour);
    }
}

void ShapeRasteriser::fillEllipse(TRect rect, std::uint32_t colour) {
    const std::int64_t w = rect.Right - rect.Left;
    const std::int64_t h = rect.Bottom - rect.Top;
    if (w <= 0 || h <= 0) {
        return;
    }
    // Centre (px + 1/2, py + 1/2) inside the ellipse, in integers scaled by 2 w h.
    const std::int64_t limit = (w * h) * (w * h);
    for (int y = rect.Top; y < rect.Bottom; ++y) {
        // For w = h = 4 the limit is 256. In the top row dy is -12: column 0 has dx -12 and its
        // sum 288 lies outside, column 1 has dx -4 and 160 lies inside.
        const std::int64_t dy = (2 * static_cast<std::int64_t>(y - rect.Top) + 1 - h) * w;
        int first = -1, last = -1;
        for (int x = rect.Left; x < rect.Right; ++x) {
            const std::int64_t dx = (2 * static_cast<std::int64_t>(x - rect.Left) + 1 - w) * h;
            if (dx * dx + dy * dy <= limit) {
                if (first < 0) {
                    first = x;
                }
                last = x;
            }
        }
        if (first >= 0) {
            span(y, first, last + 1, colour);
        }
    }
}

void ShapeRasteriser::frame(TRect rect, std::uint32_t colour) {
    if (rect.Right <= rect.Left || rect.Bottom <= rect.Top) {
        return;
    }
    span(rect.Top, rect.Left, rect.Right, colour);
    span(rect.Bottom - 1, rect.Left, rect.Right, colour);
    for (int y = rect.Top + 1; y < rect.Bottom - 1; ++y) {
        span(y, rect.Left, rect.Left + 1, colour);
        span(y, rect.Right - 1, rect.Right, colour);
    }
}

void ShapeRasteriser::fillPolygon(const TPoints& points, std::uint32_t colour) {
    if (points.size() < 3) {
        return;
    }
    std::vector<double> crossings;
    for (int y = clip_.Top; y < clip_.Bottom; ++y) {
        const double yc = y + 0.5;
        crossings.clear();
        for (std::size_t i = 0; i < points.size(); ++i) {
            const TPoint& a = points[i];
            const TPoint& b = points[(i + 1) % points.size()];
            // The half-open test counts a corner once where the outline passes through it and
            // drops level edges, so crossings come in pairs and the divisor is never 0.
            if ((a.Y <= yc && yc < b.Y) || (b.Y <= yc && yc < a.Y)) {
                crossings.push_back(a.X + (yc - a.Y) * (b.X - a.X) / (b.Y - a.Y));
            }
        }
        std::sort(crossings.begin(), crossings.end());
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
            // Pixels whose centre lies in [from, to).
            const int left = static_cast<int>(std::ceil(crossings[i] - 0.5));
            // Crossings at 1.2 and 3.7 give left 1 and right 4: the centres 1.5, 2.5 and 3.5 lie
            // between them. Rounding both ends alike lets shapes that share an edge meet without
            // gap or overlap.
            const int right = static_cast<int>(std::ceil(crossings[i + 1] - 0.5));
            span(y, left, right, colour);
        }
    }
}

} // namespace tavelin
