#pragma once

#include <cstdint>
#include <functional>

#include "pixels/Bitmap.h"

namespace tavelin::boxfilters {

// Receives the means of one row, four bytes per pixel in memory order. Rows arrive
// from several threads at once, each row once.
using MeanRowSink = std::function<void(int y, const std::uint8_t* means)>;

// The mean (sum div count) of every channel over the window of the given radius around
// each pixel, clipped at the picture's edges. With excludeSelf the pixel itself is left
// out of the window, and a pixel without neighbours gets its own value. Running sums
// make the cost independent of the radius; bands of rows run on all cores.
// With writeTo given the means go straight into its rows (a picture of the source's
// size) and sink may be empty.
void forEachMeanRow(const Bitmap& source, int radius, bool excludeSelf, const MeanRowSink& sink,
                    Bitmap* writeTo = nullptr);

} // namespace tavelin::boxfilters
