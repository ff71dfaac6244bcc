#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "effects/ChannelPicture.h"
#include "effects/TCustomEffects.h"

namespace tavelin {

// The pixel operations of the effects engine. Each operation that takes a channel set
// returns false at once, touching nothing, when no channel is selected. Operations on
// one picture work in place; operations with a source and a target read the source
// (converting it to 32 bits) and write the target. The one-channel variants act as the
// many-channel operation with only that channel selected.
class TEffects : public TCustomEffects {
public:
    bool FillChannel(Bitmap& bitmap, int Channel, std::uint8_t Value) override;
    bool FillChannels(Bitmap& bitmap, TChannelSet Channels, TChannelBytes Values) override;

    // Hides Stream in the lowest bits of the picture's bytes, lowest bit first.
    bool EmbedData(std::vector<std::uint8_t>& Stream, Bitmap& bitmap, bool FixedStep, int Step,
                   int Offset);
    // Reads Length bytes (DataCapacity when negative) hidden by EmbedData into Stream.
    bool ExtractData(std::vector<std::uint8_t>& Stream, Bitmap& bitmap, bool FixedStep, int Length,
                     int Step, int Offset);
    static std::int64_t DataCapacity(const Bitmap& bitmap);

    // Turns the source into the target, anticlockwise for positive angles (radians).
    bool Rotate(Bitmap& source, Bitmap& target, const TChannelBytes* Fill, long double Angle);
    bool Rotate90(Bitmap& source, Bitmap& target, const TChannelBytes* Fill = nullptr);
    bool FlipVertical(Bitmap& source, Bitmap& target, const TChannelBytes* Fill = nullptr);
    bool Rotate270(Bitmap& source, Bitmap& target, const TChannelBytes* Fill = nullptr);
    bool FlipHorizontal(Bitmap& source, Bitmap& target, const TChannelBytes* Fill = nullptr);
    bool Rotate180(Bitmap& source, Bitmap& target, const TChannelBytes* Fill = nullptr);

    bool NegativeChannel(Bitmap& bitmap, int Channel);
    bool Negative(Bitmap& bitmap, TChannelSet Channels);
    bool AddChannel(Bitmap& bitmap, int Channel, std::int16_t Offset, bool Wrap);
    bool AddChannels(Bitmap& bitmap, TChannelSet Channels, TChannelSet Wrap,
                     TChannelDeltas Offsets);
    bool ContrastChannel(Bitmap& bitmap, int Channel, std::int16_t Level);
    bool Contrast(Bitmap& bitmap, TChannelSet Channels, TChannelDeltas Levels);
    bool SaturationChannel(Bitmap& bitmap, int Channel, std::uint8_t Level);
    bool Saturation(Bitmap& bitmap, TChannelSet Channels, std::uint8_t Level);
    bool SolarizeChannel(Bitmap& bitmap, int Channel, std::uint8_t Threshold);
    bool Solarize(Bitmap& bitmap, TChannelSet Channels, std::uint8_t Threshold);
    bool PosterizeChannel(Bitmap& bitmap, int Channel, std::uint8_t Step);
    bool Posterize(Bitmap& bitmap, TChannelSet Channels, std::uint8_t Step);
    bool BlurChannel(Bitmap& source, Bitmap& target, std::uint8_t Radius, int Channel);
    bool Blur(Bitmap& source, Bitmap& target, TChannelSet Channels, std::uint8_t Radius);
    bool SelectiveBlurChannel(Bitmap& source, Bitmap& target, std::uint8_t MeanRadius,
                              std::uint8_t BlurRadius, std::uint8_t Tolerance, int Channel);
    // Blurs only the pixels close to their neighbourhood's mean; leaves MaskBitmap empty.
    bool SelectiveBlur(Bitmap& source, Bitmap& target, TChannelSet Channels,
                       std::uint8_t MeanRadius, std::uint8_t BlurRadius, std::uint8_t Tolerance);
    bool NoiseChannel(Bitmap& bitmap, std::uint8_t Amount, int Channel);
    // Draws two numbers per selected channel and pixel from the program-wide generator.
    bool Noise(Bitmap& bitmap, TChannelSet Channels, std::uint8_t Amount);
    bool ReplaceByChannel(Bitmap& bitmap, int Channel, std::uint8_t Low, std::uint8_t High,
                          TChannelBytes Colour, bool Invert);
    bool ReplaceColorRange(Bitmap& bitmap, TChannelBytes Low, TChannelBytes High,
                           TChannelBytes Colour, TChannelSet InvertEach, bool InvertResult,
                           bool WithFourthByte);
    bool SharpenEdgesChannel(Bitmap& source, Bitmap& target, std::uint8_t Radius,
                             std::uint8_t Threshold, long double Amount, std::uint8_t Mode,
                             int Channel);
    bool SharpenEdges(Bitmap& source, Bitmap& target, TChannelSet Channels, std::uint8_t Radius,
                      std::uint8_t Threshold, long double Amount, std::uint8_t Mode);
    bool PixelateChannel(Bitmap& bitmap, TSize CellSize, int Channel);
    bool Pixelate(Bitmap& bitmap, TChannelSet Channels, TSize CellSize);
    bool RoughBlurChannel(Bitmap& bitmap, TSize CellSize, std::uint8_t Radius, bool RowStep,
                          int Channel);
    bool RoughBlur(Bitmap& bitmap, TChannelSet Channels, TSize CellSize, std::uint8_t Radius,
                   bool RowStep);
    // Paints the source onto the target with its top-left corner at (X, Y). With
    // UseFourthByte the fourth byte blends: 0 is opaque, 255 fully transparent.
    bool DrawBitmap(Bitmap& source, Bitmap& target, int X, int Y, bool UseFourthByte);
    bool SplitChannel(Bitmap& source, ChannelPicture& picture, int Channel);
    bool SplitChannels(Bitmap& source, std::array<ChannelPicture*, 4> Pictures);
    bool MergeChannel(const ChannelPicture& picture, Bitmap& target, int Channel);
    bool MergeChannels(std::array<const ChannelPicture*, 4> Pictures, Bitmap& target);

protected:
    // Per-channel neighbourhood mean of pixel (x, y) without the pixel itself, one window
    // summed afresh; the radius is taken modulo 128. The fast operations use running
    // sums instead and give the same bytes.
    static TChannelBytes NeighbourMean(int x, int y, int Radius, TSize Bounds, const TLines& Lines,
                                       TChannelSet Channels);

private:
    // Runs kernel(pixel) over every pixel the mask lets through, with the same kernel
    // installed as the OnScan handler for the duration.
    template <class Kernel>
    bool RunPixelKernel(Bitmap& bitmap, const Kernel& kernel, bool parallel);
    enum class QuarterTurn { Rotate90, Rotate180, Rotate270, FlipHorizontal, FlipVertical };
    bool TurnQuarter(Bitmap& source, Bitmap& target, const TChannelBytes* Fill, QuarterTurn turn);
    bool GatherRanges(Bitmap& bitmap, TChannelSet Channels, TSize CellSize, TRowData& Sums,
                      std::vector<std::int64_t>& Counts, int Slots);
};

} // namespace tavelin
