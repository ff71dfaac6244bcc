#include "slicing/AutoColors.h"

#include "slicing/WinColor.h"

namespace tavelin {

AutoColorChoice AutoColors::choose(const Bitmap& picture, Random& random) {
    const int width = picture.width();
    const int height = picture.height();

    // The mean is of the packed 00BBGGRR values, not channel by channel; the sample
    // draws x, then y, from the program-wide generator for each of the 100 pixels.
    std::uint64_t sum = 0;
    for (int i = 0; i < 100; ++i) {
        const int x = static_cast<int>(random.below(static_cast<std::uint32_t>(width)));
        const int y = static_cast<int>(random.below(static_cast<std::uint32_t>(height)));
        if (picture.contains(x, y)) {
            sum += WinColor::fromPixel(picture.pixel(x, y));
        }
    }
    const std::uint32_t mean = static_cast<std::uint32_t>(sum / 100);
    const double light = WinColor::red(mean) + WinColor::blue(mean) + WinColor::green(mean) / 3.0;

    AutoColorChoice choice;
    if (light > 128) {
        choice.line = WinColor::Black;
        choice.selection = WinColor::Red;
    } else {
        choice.line = WinColor::White;
        choice.selection = WinColor::Yellow;
    }

    if (width > 10 && height > 10) {
        std::uint64_t edges = 0;
        for (int x = 0; x < 10; ++x) {
            edges += WinColor::fromPixel(picture.pixel(x, 0));
            edges += WinColor::fromPixel(picture.pixel(x, height - 1));
        }
        choice.background = static_cast<std::uint32_t>(edges / 20);
    }
    return choice;
}

} // namespace tavelin
