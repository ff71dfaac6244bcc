/*
 * Changes the format and size of pictures and copies pixel blocks between them. Pixels lie four
 * bytes apart in memory at either depth, so a change of depth moves no data, and the copying
 * functions move bytes without converting them. Rectangles are half-open, and the two functions
 * that draw a rectangle clip it first, so an empty overlap ends the call with the target
 * unchanged.
 */
#include "effects/PictureOps.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace tavelin::pictureops {

void convertTo32(Bitmap& bitmap) {
    if (bitmap.depth() == 32) {
        return;
    }
    // The fourth byte has its place in the row even at 24 bits; it is zeroed before the new depth
    // makes it count.
    for (int y = 0; y < bitmap.height(); ++y) {
        std::uint8_t* p = bitmap.row(y);
        for (int x = 0; x < bitmap.width(); ++x) {
            p[x * 4 + 3] = 0;
        }
    }
    bitmap.setDepth(32);
}

void copyInto(const Bitmap& source, Bitmap& target) {
    if (&source == &target) {
        return;
    }
    if (target.width() != source.width() || target.height() != source.height()) {
        target = source;
        return;
    }
    if (source.byteSize() != 0) {
        std::memcpy(target.data(), source.data(), source.byteSize());
    }
    target.setDepth(source.depth());
}

void sizeForOverwrite(Bitmap& target, int width, int height) {
    if (target.width() != width || target.height() != height) {
        target = Bitmap::uninitialized(width, height);
    }
    target.setDepth(32);
}

void resizeKeeping(Bitmap& bitmap, int width, int height) {
    if (bitmap.width() == width && bitmap.height() == height) {
        return;
    }
    // The assignment replaces the whole picture, so the depth is read before it and set again
    // after.
    const int depth = bitmap.depth();
    bitmap = bitmap.copyRect(0, 0, width, height, 0);
    bitmap.setDepth(depth);
}

void copyRect(const Bitmap& source, TRect from, Bitmap& target, int toLeft, int toTop) {
    // Clip against the source, then against the target.
    int left = from.Left, top = from.Top, right = from.Right, bottom = from.Bottom;
    if (left < 0) {
        toLeft -= left;
        left = 0;
    }
    if (top < 0) {
        toTop -= top;
        top = 0;
    }
    right = std::min(right, source.width());
    bottom = std::min(bottom, source.height());
    // Cutting columns off at the left of the target moves the source start by the same amount:
    // toLeft -4 with left 0 gives left 4 and toLeft 0.
    if (toLeft < 0) {
        left -= toLeft;
        toLeft = 0;
    }
    if (toTop < 0) {
        top -= toTop;
        toTop = 0;
    }
    right = std::min(right, left + target.width() - toLeft);
    bottom = std::min(bottom, top + target.height() - toTop);
    if (right <= left || bottom <= top) {
        return;
    }
    const std::size_t bytes = static_cast<std::size_t>(right - left) * 4;
    for (int y = top; y < bottom; ++y) {
        std::memmove(target.row(toTop + y - top) + static_cast<std::size_t>(toLeft) * 4,
                     source.row(y) + static_cast<std::size_t>(left) * 4, bytes);
    }
}

void stretchDraw(const Bitmap& source, Bitmap& target, TRect to) {
    const int dw = to.Right - to.Left;
    const int dh = to.Bottom - to.Top;
    if (source.empty() || target.empty() || dw <= 0 || dh <= 0) {
        return;
    }
    const int x0 = std::max(0, to.Left), x1 = std::min(target.width(), to.Right);
    const int y0 = std::max(0, to.Top), y1 = std::min(target.height(), to.Bottom);
    if (x1 <= x0 || y1 <= y0) {
        return;
    }
    const auto sample = [](int d, int from, int dsize, int ssize) {
        // Works on doubled coordinates so that the pixel centre stays an integer. Stretching 2
        // source pixels over 4 gives 1*2/8 = 0, 3*2/8 = 0, 5*2/8 = 1 and 7*2/8 = 1; the result
        // stays below ssize.
        const std::int64_t twice = 2 * static_cast<std::int64_t>(d - from) + 1;
        return static_cast<int>(twice * ssize / (2 * static_cast<std::int64_t>(dsize)));
    };
    // The source column of a target column is the same in every row, so it is worked out once.
    std::vector<int> columns(static_cast<std::size_t>(x1 - x0));
    for (int x = x0; x < x1; ++x) {
        columns[static_cast<std::size_t>(x - x0)] = sample(x, to.Left, dw, source.width());
    }
    for (int y = y0; y < y1; ++y) {
        const std::uint8_t* s = source.row(sample(y, to.Top, dh, source.height()));
        std::uint8_t* t = target.row(y);
        for (int x = x0; x < x1; ++x) {
            std::memcpy(t + static_cast<std::size_t>(x) * 4,
                        s + static_cast<std::size_t>(columns[static_cast<std::size_t>(x - x0)]) * 4,
                        4);
        }
    }
}

} // namespace tavelin::pictureops
