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
// many-channel operation with only that channel selected. The heavy operations run on
// lookup tables, running sums and all cores, and give the bytes of the plain per-pixel
// algorithms kept in PlainEffects.h.
class TEffects : public TCustomEffects {
public:
    bool FillChannel(Bitmap& bitmap, int Channel, std::uint8_t Value) override;
    bool FillChannels(Bitmap& bitmap, TChannelSet Channels, TChannelBytes Values) override;

    // Hides Stream in the lowest bits of the picture's bytes, lowest bit first.
    virtual bool EmbedData(std::vector<std::uint8_t>& Stream, Bitmap& bitmap, bool FixedStep,
                           int Step, int Offset);
    // Reads Length bytes (DataCapacity when negative) hidden by EmbedData into Stream.
    virtual bool ExtractData(std::vector<std::uint8_t>& Stream, Bitmap& bitmap, bool FixedStep,
                             int Length, int Step, int Offset);
    static std::int64_t DataCapacity(const Bitmap& bitmap);

    // Turns the source into the target, anticlockwise for positive angles (radians).
    virtual bool Rotate(Bitmap& source, Bitmap& target, const TChannelBytes* Fill,
                        long double Angle);
    virtual bool Rotate90(Bitmap& source, Bitmap& target, const TChannelBytes* Fill = nullptr);
    virtual bool FlipVertical(Bitmap& source, Bitmap& target, const TChannelBytes* Fill = nullptr);
    virtual bool Rotate270(Bitmap& source, Bitmap& target, const TChannelBytes* Fill = nullptr);
    virtual bool FlipHorizontal(Bitmap& source, Bitmap& target,
                                const TChannelBytes* Fill = nullptr);
    virtual bool Rotate180(Bitmap& source, Bitmap& target, const TChannelBytes* Fill = nullptr);

    virtual bool NegativeChannel(Bitmap& bitmap, int Channel);
    virtual bool Negative(Bitmap& bitmap, TChannelSet Channels);
    virtual bool AddChannel(Bitmap& bitmap, int Channel, std::int16_t Offset, bool Wrap);
    virtual bool AddChannels(Bitmap& bitmap, TChannelSet Channels, TChannelSet Wrap,
                             TChannelDeltas Offsets);
    virtual bool ContrastChannel(Bitmap& bitmap, int Channel, std::int16_t Level);
    virtual bool Contrast(Bitmap& bitmap, TChannelSet Channels, TChannelDeltas Levels);
    virtual bool SaturationChannel(Bitmap& bitmap, int Channel, std::uint8_t Level);
    virtual bool Saturation(Bitmap& bitmap, TChannelSet Channels, std::uint8_t Level);
    virtual bool SolarizeChannel(Bitmap& bitmap, int Channel, std::uint8_t Threshold);
    virtual bool Solarize(Bitmap& bitmap, TChannelSet Channels, std::uint8_t Threshold);
    virtual bool PosterizeChannel(Bitmap& bitmap, int Channel, std::uint8_t Step);
    virtual bool Posterize(Bitmap& bitmap, TChannelSet Channels, std::uint8_t Step);
    virtual bool BlurChannel(Bitmap& source, Bitmap& target, std::uint8_t Radius, int Channel);
    virtual bool Blur(Bitmap& source, Bitmap& target, TChannelSet Channels, std::uint8_t Radius);
    virtual bool SelectiveBlurChannel(Bitmap& source, Bitmap& target, std::uint8_t MeanRadius,
                                      std::uint8_t BlurRadius, std::uint8_t Tolerance, int Channel);
    // Blurs only the pixels close to their neighbourhood's mean; leaves MaskBitmap empty.
    virtual bool SelectiveBlur(Bitmap& source, Bitmap& target, TChannelSet Channels,
                               std::uint8_t MeanRadius, std::uint8_t BlurRadius,
                               std::uint8_t Tolerance);
    virtual bool NoiseChannel(Bitmap& bitmap, std::uint8_t Amount, int Channel);
    // Draws two numbers per selected channel and pixel from the program-wide generator.
    virtual bool Noise(Bitmap& bitmap, TChannelSet Channels, std::uint8_t Amount);
    virtual bool ReplaceByChannel(Bitmap& bitmap, int Channel, std::uint8_t Low, std::uint8_t High,
                                  TChannelBytes Colour, bool Invert);
    virtual bool ReplaceColorRange(Bitmap& bitmap, TChannelBytes Low, TChannelBytes High,
                                   TChannelBytes Colour, TChannelSet InvertEach, bool InvertResult,
                                   bool WithFourthByte);
    virtual bool SharpenEdgesChannel(Bitmap& source, Bitmap& target, std::uint8_t Radius,
                                     std::uint8_t Threshold, long double Amount, std::uint8_t Mode,
                                     int Channel);
    virtual bool SharpenEdges(Bitmap& source, Bitmap& target, TChannelSet Channels,
                              std::uint8_t Radius, std::uint8_t Threshold, long double Amount,
                              std::uint8_t Mode);
    virtual bool PixelateChannel(Bitmap& bitmap, TSize CellSize, int Channel);
    virtual bool Pixelate(Bitmap& bitmap, TChannelSet Channels, TSize CellSize);
    virtual bool RoughBlurChannel(Bitmap& bitmap, TSize CellSize, std::uint8_t Radius, bool RowStep,
                                  int Channel);
    virtual bool RoughBlur(Bitmap& bitmap, TChannelSet Channels, TSize CellSize,
                           std::uint8_t Radius, bool RowStep);
    // Paints the source onto the target with its top-left corner at (X, Y). With
    // UseFourthByte the fourth byte blends: 0 is opaque, 255 fully transparent.
    virtual bool DrawBitmap(Bitmap& source, Bitmap& target, int X, int Y, bool UseFourthByte);
    virtual bool SplitChannel(Bitmap& source, ChannelPicture& picture, int Channel);
    virtual bool SplitChannels(Bitmap& source, std::array<ChannelPicture*, 4> Pictures);
    virtual bool MergeChannel(const ChannelPicture& picture, Bitmap& target, int Channel);
    virtual bool MergeChannels(std::array<const ChannelPicture*, 4> Pictures, Bitmap& target);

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
