#pragma once

#include <cstdint>

#include "effects/EffectTypes.h"
#include "pixels/Bitmap.h"

namespace tavelin::pictureops {

// Brings a picture into the working format: a 24-bit picture gains a fourth byte of 0,
// a 32-bit picture keeps its bytes.
void convertTo32(Bitmap& bitmap);

// The four bytes of a pixel as one number in memory order (0xQQRRGGBB).
inline std::uint32_t packBytes(const TChannelBytes& b) {
    return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
           static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

inline std::uint32_t load32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Makes target an exact copy of source, reusing target's memory when the sizes agree.
void copyInto(const Bitmap& source, Bitmap& target);

// Gives target the size with contents left as they are when it already has that size,
// else uninitialised: for callers that write every byte.
void sizeForOverwrite(Bitmap& target, int width, int height);

// Resizes to width x height keeping the overlapping top-left part; new parts are 0.
void resizeKeeping(Bitmap& bitmap, int width, int height);

// Copies the source rectangle into the destination rectangle of the same size; parts
// outside either picture are skipped.
void copyRect(const Bitmap& source, TRect from, Bitmap& target, int toLeft, int toTop);

// Nearest-pixel stretch of the whole source over the destination rectangle (clipped to
// the destination). Each target pixel takes the source pixel under its centre.
void stretchDraw(const Bitmap& source, Bitmap& target, TRect to);

} // namespace tavelin::pictureops
