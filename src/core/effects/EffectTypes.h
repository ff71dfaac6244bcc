#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "util/TavelinError.h"

namespace tavelin {

// Bytes per pixel of the working format: blue, green, red, fourth byte.
inline constexpr int EffectBytesPerPixel = 4;

// Which channels an operation touches, one flag per channel in the order blue, green,
// red, fourth byte. A flag counts as set when it is not zero.
using TChannelSet = std::array<std::uint8_t, 4>;
// Offsets or levels, one per channel.
using TChannelDeltas = std::array<std::int16_t, 4>;
// A colour or per-channel values, in memory order.
using TChannelBytes = std::array<std::uint8_t, 4>;
// The four bytes of the current pixel.
using TPixelRef = std::array<std::uint8_t*, 4>;
// Row pointers of a second picture, top row first.
using TLines = std::vector<std::uint8_t*>;

inline constexpr TChannelSet AllChannels = {1, 1, 1, 1};
inline constexpr TChannelSet NoChannels = {0, 0, 0, 0};

struct TPairData {
    TLines Lines;
    void* Data = nullptr;
};

struct TSize {
    int Width = 0;
    int Height = 0;
};

// Right and bottom are one past the last pixel.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

enum class TRangeType : std::uint8_t {
    rtRect = 0,
    rtEllipse = 1,
    rtFrame = 2,
    rtStar5 = 3,
    rtStar6 = 4,
    rtTriangle0 = 5,
    rtTriangle1 = 6,
    rtTriangle2 = 7,
    rtTriangle3 = 8,
    rtRhomb = 9,
    rtCross = 10,
};

// HorzIndex is the byte offset of the pixel in its row (4 x column), VertIndex the row.
// A handler may change both to move the scan, or clear Continue to stop it.
using TScanEvent = std::function<void(TPixelRef PixelRef, int& HorzIndex, int& VertIndex,
                                      void* Data, bool& Continue)>;
using TScanPairEvent = std::function<void(TPixelRef PixelRef, int& HorzIndex, int& VertIndex,
                                          const TLines& Lines, void* Data, bool& Continue)>;
using TScanRangeEvent = std::function<void(TPixelRef PixelRef, int& HorzIndex, int& VertIndex,
                                           int RangeIndex, TRect Rect, void* Data, bool& Continue)>;
// Data hiding: Index is the byte of the stream, BitIndex the bit in it.
using TImportEvent = std::function<void(std::uint8_t& Data, void* P, int Index, int BitIndex)>;
using TExportEvent = std::function<void(std::uint8_t Data, void* P, int Index, int BitIndex)>;

// Per-range sums, one array per channel, indexed by range index.
struct TRowData {
    std::array<std::vector<std::int64_t>, 4> Sums;
};

struct TPixelateData {
    TChannelSet Channels{};
    std::uint8_t Pass = 0; // 0 gathers, 1 writes
    TRowData Sums;
    std::vector<std::int64_t> Counts;
};

struct TRoughBlurData {
    TChannelSet Channels{};
    int Columns = 0;
    int Rows = 0;
    std::uint8_t Radius = 0;
    std::uint8_t RowStep = 0;
    std::uint8_t Pass = 0;
    TRowData Sums;
    int Slots = 0;
    std::vector<std::int64_t> Counts;
};

// Data hiding was handed an empty stream.
class EStreamError : public TavelinError {
public:
    using TavelinError::TavelinError;
};

// The picture has too few bytes for the data.
class EBitmapError : public TavelinError {
public:
    using TavelinError::TavelinError;
};

} // namespace tavelin
