#pragma once

#include <cstdint>

#include "effects/TEffects.h"

// Reference versions of the engine's fast operations: each pixel handled on its own
// through the component's Scan or ScanPair, every window summed afresh, one thread.
// They are slow on purpose; tests compare the fast operations with them byte for byte
// and the benchmark measures the difference. They honour the component's mask settings
// the same way.
namespace tavelin::plain {

bool AddChannels(TEffects& effects, Bitmap& bitmap, TChannelSet Channels, TChannelSet Wrap,
                 TChannelDeltas Offsets);
bool Contrast(TEffects& effects, Bitmap& bitmap, TChannelSet Channels, TChannelDeltas Levels);
bool Negative(TEffects& effects, Bitmap& bitmap, TChannelSet Channels);
bool Noise(TEffects& effects, Bitmap& bitmap, TChannelSet Channels, std::uint8_t Amount);
bool Saturation(TEffects& effects, Bitmap& bitmap, TChannelSet Channels, std::uint8_t Level);
bool Blur(TEffects& effects, Bitmap& source, Bitmap& target, TChannelSet Channels,
          std::uint8_t Radius);
bool SelectiveBlur(TEffects& effects, Bitmap& source, Bitmap& target, TChannelSet Channels,
                   std::uint8_t MeanRadius, std::uint8_t BlurRadius, std::uint8_t Tolerance);
bool SharpenEdges(TEffects& effects, Bitmap& source, Bitmap& target, TChannelSet Channels,
                  std::uint8_t Radius, std::uint8_t Threshold, long double Amount,
                  std::uint8_t Mode);

} // namespace tavelin::plain
