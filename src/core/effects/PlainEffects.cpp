/*
 * Computes picture effects one pixel at a time by plugging a lambda into the component's scan,
 * which applies the mask and calls the lambda for the pixels let through. Effects without a window
 * change the bitmap in place; those with a window read it from the second picture of a pair and
 * write into target. A call with no channel selected returns false before it touches a picture.
 * The caller's handler is put back even when the scan throws.
 */
#include "effects/PlainEffects.h"

#include <algorithm>
#include <array>
#include <cfenv>
#include <cmath>

#include "util/Random.h"

namespace tavelin::plain {

namespace {

bool anyChannel(TChannelSet set) {
    return set[0] != 0 || set[1] != 0 || set[2] != 0 || set[3] != 0;
}

int clampByte(int v) {
    return std::clamp(v, 0, 255);
}

// Runs a per-pixel handler through Scan and gives the caller's OnScan back.
bool scanWith(TEffects& effects, Bitmap& bitmap, const TScanEvent& handler) {
    TScanEvent saved = effects.OnScan;
    effects.OnScan = handler;
    try {
        const bool done = effects.Scan(bitmap, nullptr, nullptr);
        effects.OnScan = saved;
        return done;
    } catch (...) {
        effects.OnScan = saved;
        throw;
    }
}

bool scanPairWith(TEffects& effects, Bitmap& bitmap, Bitmap& second,
                  const TScanPairEvent& handler) {
    TScanPairEvent saved = effects.OnScanPair;
    effects.OnScanPair = handler;
    try {
        const bool done = effects.ScanPair(bitmap, second, nullptr, nullptr);
        effects.OnScanPair = saved;
        return done;
    } catch (...) {
        effects.OnScanPair = saved;
        throw;
    }
}

// Mean of the window around (x, y) without the pixel itself; the pixel's own value when
// it has no neighbours.
std::array<int, 4> neighbourMean(const TLines& lines, int x, int y, int radius, int lastColumn,
                                 int lastRow) {
    // The radius wraps at 128: 130 acts as 2, and 128 as 0, which leaves no neighbours.
    const int r = radius % 128;
    std::array<int, 4> sums{};
    int count = 0;
    for (int wy = std::max(0, y - r); wy <= std::min(y + r, lastRow); ++wy) {
        for (int wx = std::max(0, x - r); wx <= std::min(x + r, lastColumn); ++wx) {
            if (wx == x && wy == y) {
                continue;
            }
            for (int c = 0; c < 4; ++c) {
                sums[c] += lines[static_cast<std::size_t>(wy)][4 * wx + c];
            }
            ++count;
        }
    }
    std::array<int, 4> mean{};
    for (int c = 0; c < 4; ++c) {
        mean[c] = count == 0 ? lines[static_cast<std::size_t>(y)][4 * x + c] : sums[c] / count;
    }
    return mean;
}

} // namespace

bool AddChannels(TEffects& effects, Bitmap& bitmap, TChannelSet Channels, TChannelSet Wrap,
                 TChannelDeltas Offsets) {
    if (!anyChannel(Channels)) {
        return false;
    }
    // A wrapped channel takes the low byte of the offset, so -1 counts as 255 and 10 becomes 265 %
    // 256 = 9. An unwrapped one stops at the ends: 250 + 20 gives 255.
    return scanWith(effects, bitmap, [&](TPixelRef p, int&, int&, void*, bool&) {
        for (int c = 0; c < 4; ++c) {
            if (Channels[c] == 0) {
                continue;
            }
            *p[c] = Wrap[c] != 0 ? static_cast<std::uint8_t>((*p[c] + (Offsets[c] & 0xFF)) % 256)
                                 : static_cast<std::uint8_t>(clampByte(*p[c] + Offsets[c]));
        }
    });
}

bool Contrast(TEffects& effects, Bitmap& bitmap, TChannelSet Channels, TChannelDeltas Levels) {
    if (!anyChannel(Channels)) {
        return false;
    }
    return scanWith(effects, bitmap, [&](TPixelRef p, int&, int&, void*, bool&) {
        for (int c = 0; c < 4; ++c) {
            if (Channels[c] != 0) {
                const int v = *p[c];
                // Moves the value away from 127 for a positive level and towards it for a negative
                // one. Level 51 turns 27 into 27 - 20 = 7 and 227 into 227 + 20 = 247; level -255
                // turns both into 127.
                const int d = (127 - v) * Levels[c] / 255;
                *p[c] = static_cast<std::uint8_t>(clampByte(v - d));
            }
        }
    });
}

bool Negative(TEffects& effects, Bitmap& bitmap, TChannelSet Channels) {
    if (!anyChannel(Channels)) {
        return false;
    }
    return scanWith(effects, bitmap, [&](TPixelRef p, int&, int&, void*, bool&) {
        for (int c = 0; c < 4; ++c) {
            if (Channels[c] != 0) {
                *p[c] = static_cast<std::uint8_t>(255 - *p[c]);
            }
        }
    });
}

bool Noise(TEffects& effects, Bitmap& bitmap, TChannelSet Channels, std::uint8_t Amount) {
    if (!anyChannel(Channels)) {
        return false;
    }
    return scanWith(effects, bitmap, [&](TPixelRef p, int&, int&, void*, bool&) {
        for (int c = 0; c < 4; ++c) {
            if (Channels[c] != 0) {
                // Two statements fix the order of the draws. Channels left out and pixels shut out
                // by the mask draw nothing, so they change which numbers later pixels get.
                const int r1 = static_cast<int>(Random::global().below(Amount));
                const int r2 = static_cast<int>(Random::global().below(Amount));
                *p[c] = static_cast<std::uint8_t>(clampByte(*p[c] + r1 - r2));
            }
        }
    });
}

bool Saturation(TEffects& effects, Bitmap& bitmap, TChannelSet Channels, std::uint8_t Level) {
    if (!anyChannel(Channels)) {
        return false;
    }
    return scanWith(effects, bitmap, [&](TPixelRef p, int&, int&, void*, bool&) {
        int sum = 0, count = 0;
        for (int c = 0; c < 4; ++c) {
            if (Channels[c] != 0) {
                sum += *p[c];
                ++count;
            }
        }
        // count is at least 1, since a call without channels has already returned. Values 100, 150
        // and 200 have the mean 150; level 51 keeps a fifth of the distance and gives 140, 150 and
        // 160. No clamp is needed, as the result lies between the mean and the old value.
        const int mean = sum / count;
        for (int c = 0; c < 4; ++c) {
            if (Channels[c] != 0) {
                *p[c] = static_cast<std::uint8_t>(mean + (*p[c] - mean) * Level / 255);
            }
        }
    });
}

bool Blur(TEffects& effects, Bitmap& source, Bitmap& target, TChannelSet Channels,
          std::uint8_t Radius) {
    if (!anyChannel(Channels)) {
        return false;
    }
    target = source;
    const int lastColumn = source.width() - 1, lastRow = source.height() - 1;
    return scanPairWith(effects, target, source,
                        [&](TPixelRef p, int& x4, int& y, const TLines& lines, void*, bool&) {
                            const int x = x4 / 4;
                            std::array<int, 4> sums{};
                            int count = 0;
                            // The window is cut at the picture's edges and count follows it:
                            // radius 1 in the corner of a large picture sums 4 pixels, not 9. The
                            // pixel itself is in the window, so count is never 0.
                            for (int wy = std::max(0, y - Radius);
                                 wy <= std::min(y + Radius, lastRow); ++wy) {
                                for (int wx = std::max(0, x - Radius);
                                     wx <= std::min(x + Radius, lastColumn); ++wx) {
                                    for (int c = 0; c < 4; ++c) {
                                        sums[c] += lines[static_cast<std::size_t>(wy)][4 * wx + c];
                                    }
                                    ++count;
                                }
                            }
                            for (int c = 0; c < 4; ++c) {
                                if (Channels[c] != 0) {
                                    *p[c] = static_cast<std::uint8_t>(sums[c] / count);
                                }
                            }
                        });
}

// Works in two passes: the first marks smooth pixels in a mask, the second runs Blur under that
// mask. Blur copies source into target again, so pixels it does not visit show the source.
bool SelectiveBlur(TEffects& effects, Bitmap& source, Bitmap& target, TChannelSet Channels,
                   std::uint8_t MeanRadius, std::uint8_t BlurRadius, std::uint8_t Tolerance) {
    if (!anyChannel(Channels)) {
        return false;
    }
    target = source;
    Bitmap mask(source.width(), source.height());
    const int lastColumn = source.width() - 1, lastRow = source.height() - 1;
    // The mask is built for every pixel, whatever mask is in force.
    const bool wasMasked = effects.Masked;
    effects.Masked = false;
    scanPairWith(effects, mask, target,
                 [&](TPixelRef p, int& x4, int& y, const TLines& lines, void*, bool&) {
                     const std::array<int, 4> mean =
                         neighbourMean(lines, x4 / 4, y, MeanRadius, lastColumn, lastRow);
                     // A pixel is smooth when each selected channel lies within Tolerance of its
                     // mean: mean 100 and tolerance 10 accept 90 to 110. One channel outside is
                     // enough to make the pixel count as an edge.
                     bool smooth = true;
                     for (int c = 0; c < 4; ++c) {
                         if (Channels[c] != 0) {
                             const int v = lines[static_cast<std::size_t>(y)][x4 + c];
                             smooth = smooth && v >= clampByte(mean[c] - Tolerance) &&
                                      v <= clampByte(mean[c] + Tolerance);
                         }
                     }
                     // The fourth byte comes from MaskColor in both cases, while Scan compares all
                     // four. OutsideColor must therefore differ from MaskColor in blue, green or
                     // red, or the edges would be blurred as well.
                     const TChannelBytes& colour =
                         smooth ? effects.MaskColor : effects.OutsideColor;
                     for (int c = 0; c < 3; ++c) {
                         *p[c] = colour[c];
                     }
                     *p[3] = effects.MaskColor[3];
                 });
    // Blur passes no mask of its own to the scan, so the mask must be in MaskBitmap and Masked set
    // before the call.
    effects.MaskBitmap = std::move(mask);
    effects.Masked = true;
    Blur(effects, source, target, Channels, BlurRadius);
    effects.Masked = wasMasked;
    // MaskBitmap ends up empty, so a mask set before this call has to be set again by the caller.
    effects.MaskBitmap = Bitmap();
    return true;
}

bool SharpenEdges(TEffects& effects, Bitmap& source, Bitmap& target, TChannelSet Channels,
                  std::uint8_t Radius, std::uint8_t Threshold, long double Amount,
                  std::uint8_t Mode) {
    if (!anyChannel(Channels)) {
        return false;
    }
    target = source;
    const int lastColumn = source.width() - 1, lastRow = source.height() - 1;
    // nearbyint below follows the thread's rounding mode, so it is fixed to nearest, halves to
    // even, for the scan.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const bool done = scanPairWith(
        effects, target, source,
        [&](TPixelRef p, int& x4, int& y, const TLines& lines, void*, bool&) {
            const std::array<int, 4> mean =
                neighbourMean(lines, x4 / 4, y, Radius, lastColumn, lastRow);
            for (int c = 0; c < 4; ++c) {
                if (Channels[c] == 0) {
                    continue;
                }
                const int v = lines[static_cast<std::size_t>(y)][x4 + c];
                const int m = mean[c];
                if (v >= clampByte(m - Threshold) && v <= clampByte(m + Threshold)) {
                    continue;
                }
                if (Mode == 0) {
                    // Pushes the value away from the mean by Amount percent of itself: 100 at
                    // Amount 20 becomes 120 above its mean and 80 below it.
                    const long double d = std::nearbyint(v * Amount / 100);
                    const long double moved = v > m ? v + d : v - d;
                    *p[c] = static_cast<std::uint8_t>(std::clamp(moved, 0.0L, 255.0L));
                } else if (Mode == 1) {
                    // Uses the formula of Contrast with the percentage turned into a level: Amount
                    // 20 gives level 51, and 227 becomes 247. The clamp keeps the level in the 16
                    // bits that Contrast takes. Modes other than 0 and 1 change nothing.
                    const long double rounded = std::nearbyint(Amount * 255 / 100);
                    const int level = static_cast<int>(std::clamp(rounded, -32768.0L, 32767.0L));
                    *p[c] = static_cast<std::uint8_t>(clampByte(v - (127 - v) * level / 255));
                }
            }
        });
    std::fesetround(saved);
    return done;
}

} // namespace tavelin::plain
