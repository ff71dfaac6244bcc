#include "slicing/AutoColors.h"

#include "slicing/WinColor.h"

namespace tavelin {

namespace {

// Sums of the red, green and blue channels of several pixels.
struct ChannelSums {
    std::uint64_t red = 0, green = 0, blue = 0;

    void add(std::uint32_t pixel) {
        red += (pixel >> 16) & 0xFF;
        green += (pixel >> 8) & 0xFF;
        blue += pixel & 0xFF;
    }
    std::uint32_t mean(std::uint64_t count) const {
        return WinColor::fromRgb(static_cast<std::uint32_t>(red / count),
                                 static_cast<std::uint32_t>(green / count),
                                 static_cast<std::uint32_t>(blue / count));
    }
};

} // namespace

// Means are taken channel by channel. Averaging the packed colour values instead lets one
// channel's sum carry into the next (a sky over grass averaged to purple), and the
// lightness is the mean of the three channels, not red + blue + green / 3.
AutoColorChoice AutoColors::choose(const Bitmap& picture, Random& random) {
    const int width = picture.width();
    const int height = picture.height();

    // 100 pixels, x then y drawn from the program-wide generator for each.
    ChannelSums sample;
    for (int i = 0; i < 100; ++i) {
        const int x = static_cast<int>(random.below(static_cast<std::uint32_t>(width)));
        const int y = static_cast<int>(random.below(static_cast<std::uint32_t>(height)));
        if (picture.contains(x, y)) {
            sample.add(picture.pixel(x, y));
        }
    }
    const std::uint32_t mean = sample.mean(100);
    const double light = (WinColor::red(mean) + WinColor::green(mean) + WinColor::blue(mean)) / 3.0;

    AutoColorChoice choice;
    if (light > 128) {
        choice.line = WinColor::Black;
        choice.selection = WinColor::Red;
    } else {
        choice.line = WinColor::White;
        choice.selection = WinColor::Yellow;
    }

    // The page background: the ten left pixels of the top and the bottom row.
    if (width > 10 && height > 10) {
        ChannelSums edges;
        for (int x = 0; x < 10; ++x) {
            edges.add(picture.pixel(x, 0));
            edges.add(picture.pixel(x, height - 1));
        }
        choice.background = edges.mean(20);
    }
    return choice;
}

} // namespace tavelin
