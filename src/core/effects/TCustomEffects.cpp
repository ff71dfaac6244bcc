/*
 * Walks the pixels of a picture and hands them to event handlers, moves bit streams into and out
 * of picture bytes, and fits pictures and masks to sizes. Scan does the walking and the mask test;
 * ScanPair adds a second picture by putting a hook into OnScan, and ScanRange adds numbered cells
 * by putting one into OnScanPair. A range scan therefore runs down through ScanPair and Scan and
 * comes back through the hooks to OnScanRange. The scans and the mask functions share MaskBitmap
 * and its colours.
 */
#include "effects/TCustomEffects.h"

#include <algorithm>
#include <stdexcept>

#include "effects/PictureOps.h"
#include "effects/ShapeRasteriser.h"

namespace tavelin {

namespace {

// What ScanRange hands through ScanPair to its range hook.
struct RangeScanData {
    int CellWidth = 0;
    int CellHeight = 0;
    void* Data = nullptr;
};

// The range index as a colour: bits 0..7 in red, 8..15 in green, 16..23 in blue.
std::uint32_t rangeColour(int index) {
    // Index 258 is 0x102: its low byte 2 goes to red and its next byte 1 stays in green, giving
    // 0x020100. The hook in ScanRange must put the bytes together in the same order.
    const auto i = static_cast<std::uint32_t>(index);
    return (i & 0xFFu) << 16 | (i & 0xFF00u) | ((i >> 16) & 0xFFu);
}

constexpr int NoRange = 0xFFFFFF;

} // namespace

bool TCustomEffects::AnyChannel(TChannelSet Channels, TChannelSet Excluded) {
    for (int c = 0; c < 4; ++c) {
        if (Channels[c] != 0 && Excluded[c] == 0) {
            return true;
        }
    }
    return false;
}

int TCustomEffects::ChannelCount(TChannelSet Channels) {
    int count = 0;
    for (int c = 0; c < 4; ++c) {
        count += Channels[c] != 0 ? 1 : 0;
    }
    return count;
}

void TCustomEffects::DoImport(std::uint8_t& Data, void* P, int Index, int BitIndex) {
    if (OnImport) {
        OnImport(Data, P, Index, BitIndex);
    }
}

void TCustomEffects::DoExport(std::uint8_t Data, void* P, int Index, int BitIndex) {
    if (OnExport) {
        OnExport(Data, P, Index, BitIndex);
    }
}

// Reports whether the handler moved the scan by comparing the position before and after. A handler
// that sets the same position again counts as not having moved.
bool TCustomEffects::DoScan(TPixelRef PixelRef, int& HorzIndex, int& VertIndex, void* Data,
                            bool& Continue) {
    if (!OnScan) {
        return false;
    }
    const int x = HorzIndex, y = VertIndex;
    OnScan(PixelRef, HorzIndex, VertIndex, Data, Continue);
    return x != HorzIndex || y != VertIndex;
}

void TCustomEffects::DoScanPair(TPixelRef PixelRef, int& HorzIndex, int& VertIndex,
                                const TLines& Lines, void* Data, bool& Continue) {
    if (OnScanPair) {
        OnScanPair(PixelRef, HorzIndex, VertIndex, Lines, Data, Continue);
    }
}

void TCustomEffects::DoScanRange(TPixelRef PixelRef, int& HorzIndex, int& VertIndex, int RangeIndex,
                                 TRect Rect, void* Data, bool& Continue) {
    if (OnScanRange) {
        OnScanRange(PixelRef, HorzIndex, VertIndex, RangeIndex, Rect, Data, Continue);
    }
}

const Bitmap* TCustomEffects::PrepareScan(Bitmap& bitmap, Bitmap* Mask) {
    pictureops::convertTo32(bitmap);
    if (!Masked) {
        return nullptr;
    }
    // A mask passed in wins over MaskBitmap. When the chosen one is smaller than the picture,
    // MaskBitmap is ignored and the whole picture is scanned, while a passed one is overwritten
    // with MaskBitmap stretched to the picture's size.
    Bitmap* mask = Mask != nullptr ? Mask : (MaskBitmap.empty() ? nullptr : &MaskBitmap);
    if (mask == nullptr) {
        return nullptr;
    }
    if (mask->width() < bitmap.width() || mask->height() < bitmap.height()) {
        if (mask == &MaskBitmap) {
            return nullptr;
        }
        FitMask(*mask, {bitmap.width(), bitmap.height()}, true);
    }
    // A 24-bit mask gets a fourth byte of 0 here, and Scan compares four bytes, so it can match
    // only a MaskColor whose fourth byte is 0.
    pictureops::convertTo32(*mask);
    return mask;
}

bool TCustomEffects::Scan(Bitmap& bitmap, void* Data, Bitmap* Mask) {
    if (bitmap.empty()) {
        return false;
    }
    const Bitmap* mask = PrepareScan(bitmap, Mask);
    const int height = bitmap.height();
    const int rowLength = bitmap.width() * 4;
    std::uint32_t wanted;
    std::memcpy(&wanted, MaskColor.data(), 4);
    int y = 0;
    while (y < height) {
        std::uint8_t* line = bitmap.row(y);
        const std::uint8_t* maskLine = mask != nullptr ? mask->row(y) : nullptr;
        int x = 0;
        bool moved = false;
        while (x < rowLength) {
            moved = false;
            bool goOn = true;
            bool handOn = true;
            if (maskLine != nullptr) {
                std::uint32_t m;
                std::memcpy(&m, maskLine + x, 4);
                handOn = m == wanted;
            }
            if (handOn) {
                std::uint8_t* p = line + x;
                moved = DoScan({p, p + 1, p + 2, p + 3}, x, y, Data, goOn);
            }
            if (!goOn) {
                return true;
            }
            if (moved) {
                if (y >= height) {
                    return true;
                }
                // The handler owns the new position; refuse one that would leave the
                // picture instead of reading outside it.
                if (y < 0 || x < 0 || x % 4 != 0) {
                    throw std::out_of_range("scan moved outside the picture");
                }
                // The handler's position is the next pixel to visit: the row pointers follow it
                // and the step of 4 is left out.
                line = bitmap.row(y);
                maskLine = mask != nullptr ? mask->row(y) : nullptr;
                continue;
            }
            x += 4;
        }
        // A move past the end of a row leaves moved set, and y stays as the handler chose it: x =
        // rowLength with y = 5 goes on at the first pixel of row 5. Only a row left by an ordinary
        // step moves y on.
        if (!moved) {
            ++y;
        }
    }
    return true;
}

bool TCustomEffects::ScanPair(Bitmap& bitmap, Bitmap& second, void* Data, Bitmap* Mask) {
    if (bitmap.empty() || second.empty()) {
        return false;
    }
    pictureops::convertTo32(second);
    TPairData pair;
    pair.Lines.reserve(static_cast<std::size_t>(second.height()));
    for (int y = 0; y < second.height(); ++y) {
        pair.Lines.push_back(second.row(y));
    }
    pair.Data = Data;
    // The hook unpacks the pair, so OnScanPair gets the caller's Data and not the pointer that
    // Scan passes on. pair and swap must live until Scan returns.
    HandlerSwap<TScanEvent> swap(OnScan, [this](TPixelRef PixelRef, int& HorzIndex, int& VertIndex,
                                                void* Data, bool& Continue) {
        const auto* p = static_cast<const TPairData*>(Data);
        DoScanPair(PixelRef, HorzIndex, VertIndex, p->Lines, p->Data, Continue);
    });
    return Scan(bitmap, &pair, Mask);
}

bool TCustomEffects::ScanRange(Bitmap& bitmap, TSize CellSize, void* Data, Bitmap* Map,
                               Bitmap* Mask) {
    if (bitmap.empty() || CellSize.Width < 1 || CellSize.Height < 1) {
        return false;
    }
    const int width = bitmap.width(), height = bitmap.height();
    Bitmap* map = Map;
    if (map == nullptr || map->width() != width || map->height() != height) {
        // Indices are colours of 24 bits and white means no range: beyond that many
        // cells they would run into each other.
        const std::int64_t cells =
            static_cast<std::int64_t>((width + CellSize.Width - 1) / CellSize.Width) *
            ((height + CellSize.Height - 1) / CellSize.Height);
        // Partial cells at the edges count: width 10 and cell width 4 make (10 + 3) / 4 = 3
        // columns. The bound keeps the highest index, cells - 1 or cells, at 0xFFFFFE or less.
        if (cells + (TransparentRange ? 0 : 1) > NoRange) {
            return false;
        }
        map = &RangeMap;
        RangeMap.reset(width, height);
        RangeMap.setDepth(24);
        // With TransparentRange the gaps between the shapes are white and get skipped, and cells
        // count from 0. Without it the gaps are black, which reads back as range 0, so cells count
        // from 1.
        RangeMap.fill(TransparentRange ? 0x00FFFFFFu : 0u);
        int index = TransparentRange ? 0 : 1;
        const int w = CellSize.Width, h = CellSize.Height;
        for (int cy = 0; cy < height; cy += h) {
            for (int cx = 0; cx < width; cx += w) {
                const TRect cell{cx, cy, cx + w, cy + h};
                const std::uint32_t colour = rangeColour(index);
                ShapeRasteriser draw(RangeMap, cell);
                switch (RangeType) {
                case TRangeType::rtRect:
                    draw.fillRect(cell, colour);
                    break;
                case TRangeType::rtEllipse:
                    draw.fillEllipse(cell, colour);
                    break;
                case TRangeType::rtFrame:
                    draw.frame(cell, colour);
                    break;
                case TRangeType::rtStar5:
                    // The two polygons are filled one after the other; joined into one polygon,
                    // the even-odd rule would leave their overlap unpainted.
                    draw.fillPolygon({{cx + w / 2, cy},
                                      {cx + w - w / 8, cy + h},
                                      {cx + w / 2, cy + h - h / 4},
                                      {cx + w / 8, cy + h}},
                                     colour);
                    draw.fillPolygon(
                        {{cx, cy + h / 3}, {cx + w, cy + h / 3}, {cx + w / 2, cy + h - h / 4}},
                        colour);
                    break;
                case TRangeType::rtStar6:
                    draw.fillPolygon(
                        {{cx + w / 2, cy}, {cx + w, cy + h - h / 4}, {cx, cy + h - h / 4}}, colour);
                    draw.fillPolygon({{cx, cy + h / 4}, {cx + w, cy + h / 4}, {cx + w / 2, cy + h}},
                                     colour);
                    break;
                default:
                    // The remaining types, rtTriangle0 to rtCross, become shape numbers 0 to 5;
                    // rtRhomb is 9 - 5 = 4.
                    ShapePoints.Left = cx;
                    ShapePoints.Top = cy;
                    ShapePoints.Width = w;
                    ShapePoints.Height = h;
                    ShapePoints.SetShape(static_cast<std::uint8_t>(
                        static_cast<int>(RangeType) - static_cast<int>(TRangeType::rtTriangle0)));
                    draw.fillPolygon(ShapePoints.Points, colour);
                    break;
                }
                ++index;
            }
        }
    }
    RangeScanData range{CellSize.Width, CellSize.Height, Data};
    HandlerSwap<TScanPairEvent> swap(OnScanPair, [this](TPixelRef PixelRef, int& HorzIndex,
                                                        int& VertIndex, const TLines& Lines,
                                                        void* Data, bool& Continue) {
        const auto* r = static_cast<const RangeScanData*>(Data);
        const std::uint8_t* m = Lines[static_cast<std::size_t>(VertIndex)] + HorzIndex;
        const int index = m[2] | m[1] << 8 | m[0] << 16;
        if (index == NoRange) {
            return;
        }
        const int column = HorzIndex / 4;
        TRect cell;
        // Column 13 with cell width 5 gives 13 - 3 = 10 to 15. At the right and bottom edges the
        // cell can reach past the picture, so a handler must not read pixels over the whole of
        // Rect unchecked.
        cell.Left = column - column % r->CellWidth;
        cell.Right = cell.Left + r->CellWidth;
        cell.Top = VertIndex - VertIndex % r->CellHeight;
        cell.Bottom = cell.Top + r->CellHeight;
        DoScanRange(PixelRef, HorzIndex, VertIndex, index, cell, r->Data, Continue);
    });
    return ScanPair(bitmap, *map, &range, Mask);
}

bool TCustomEffects::TransferBits(std::vector<std::uint8_t>& Stream, Bitmap& bitmap, bool Export,
                                  bool FixedStep, int Step, int Offset) {
    if (Stream.empty()) {
        throw EStreamError("The data size is zero");
    }
    // Bytes are walked as the picture's own format holds them: three per pixel for a
    // 24-bit picture, four for a 32-bit one, rows without alignment bytes.
    const std::int64_t bytesPerPixel = bitmap.depth() / 8;
    const std::int64_t bits = static_cast<std::int64_t>(Stream.size()) * 8;
    // A step below 1 would never move on, and a negative offset would start before the
    // first row.
    std::int64_t step = std::max(Step, 1);
    const std::int64_t offset = std::max(Offset, 0);
    // Reserving a full step for the last bit too leaves room for the first usable byte to lie up
    // to step - 1 bytes after offset, so the stream is done before the picture ends.
    const std::int64_t needed = FixedStep ? bits * step : bits;
    const std::int64_t rowLength = bitmap.width() * bytesPerPixel;
    const std::int64_t available = bitmap.height() * rowLength - offset;
    if (available < needed || rowLength == 0) {
        throw EBitmapError("Out of bitmap space");
    }
    if (!FixedStep) {
        // Spreads the bits over the picture: 300 bytes for a stream of 3 bytes give a step of 300
        // / 24 = 12.
        step = available / bits;
    }
    std::int64_t bit = 0;
    std::int64_t x = 0;
    for (std::int64_t row = offset / rowLength; row < bitmap.height(); ++row) {
        // x carries its overshoot into the next row, so the step stays even across rows. A step
        // longer than a row can leave x past the end again; that row is then passed over.
        if (x >= rowLength) {
            x -= rowLength;
        }
        std::uint8_t* line = bitmap.row(static_cast<int>(row));
        for (; x < rowLength; x += step) {
            // Steps count from the start of the row that holds offset: row length 30, offset 35
            // and step 4 skip bytes 30 and 34 and begin at 38.
            if (row * rowLength + x < offset) {
                continue;
            }
            if (bit == bits) {
                return true;
            }
            std::uint8_t* byte = bytesPerPixel == 4 ? line + x : line + (x / 3) * 4 + x % 3;
            const int index = static_cast<int>(bit / 8);
            const int bitIndex = static_cast<int>(bit % 8);
            if (Export) {
                DoExport(*byte, Stream.data(), index, bitIndex);
            } else {
                DoImport(*byte, Stream.data(), index, bitIndex);
            }
            ++bit;
        }
    }
    return true;
}

// Keeps the side of Box that binds and fits the other to it: 400 x 200 in a box of 100 x 100 gives
// 100 x 50. Returns false when a side rounds down to 0, as for 1000 x 1 in the same box; Box has
// changed by then.
bool TCustomEffects::FitAspect(TSize Picture, TSize& Box) {
    if (Box.Width < 1 || Box.Height < 1 || Picture.Width < 1 || Picture.Height < 1) {
        return false;
    }
    const double heightRatio = static_cast<double>(Picture.Height) / Box.Height;
    const double widthRatio = static_cast<double>(Picture.Width) / Box.Width;
    if (heightRatio > widthRatio) {
        Box.Width = static_cast<int>(static_cast<std::int64_t>(Picture.Width) * Box.Height /
                                     Picture.Height);
    } else {
        Box.Height =
            static_cast<int>(static_cast<std::int64_t>(Picture.Height) * Box.Width / Picture.Width);
    }
    return Box.Width >= 1 && Box.Height >= 1;
}

// Width 50 at X = -20 becomes 30 at 0; at X = 80 in a bound of 100 it becomes 20. The result only
// tells whether Bound has an area, so callers must look at Size for an empty overlap.
bool TCustomEffects::ClipPlacement(TSize& Size, TSize Bound, int& X, int& Y) {
    if (X < 0) {
        Size.Width = std::max(0, Size.Width + X);
        X = 0;
    }
    if (Y < 0) {
        Size.Height = std::max(0, Size.Height + Y);
        Y = 0;
    }
    Size.Width = std::max(0, std::min(Size.Width, Bound.Width - X));
    Size.Height = std::max(0, std::min(Size.Height, Bound.Height - Y));
    return Bound.Width > 0 && Bound.Height > 0;
}

bool TCustomEffects::CropToTarget(const Bitmap& source, Bitmap& target, TSize TargetSize, int& X,
                                  int& Y) {
    // Taken before ClipPlacement sets a negative X or Y to 0; X = -20 means that the copy starts
    // at source column 20.
    const int fromX = X < 0 ? -X : 0;
    const int fromY = Y < 0 ? -Y : 0;
    TSize size{source.width(), source.height()};
    const bool inside = ClipPlacement(size, TargetSize, X, Y);
    target = source.copyRect(fromX, fromY, fromX + size.Width, fromY + size.Height, 0);
    return inside && size.Width > 0 && size.Height > 0;
}

bool TCustomEffects::StretchFit(const Bitmap& source, Bitmap& target, TSize Size) {
    if (source.empty()) {
        return false;
    }
    const bool fitted = FitAspect({source.width(), source.height()}, Size);
    Bitmap result(std::max(Size.Width, 0), std::max(Size.Height, 0));
    result.setDepth(source.depth());
    pictureops::stretchDraw(source, result, {0, 0, result.width(), result.height()});
    target = std::move(result);
    return fitted;
}

// The aspect ratio is kept, so the result can be smaller than Size on one side. The bitmap is
// replaced even when StretchFit reports false.
bool TCustomEffects::ResizeFit(Bitmap& bitmap, TSize Size) {
    if (bitmap.empty() || Size.Width < 1 || Size.Height < 1) {
        return false;
    }
    if (bitmap.width() == Size.Width && bitmap.height() == Size.Height) {
        return true;
    }
    Bitmap resized;
    const bool done = StretchFit(bitmap, resized, Size);
    bitmap = std::move(resized);
    return done;
}

bool TCustomEffects::CopyMaskPart(Bitmap& target, TSize Size, TSize TargetSize, int X, int Y) {
    ClipPlacement(Size, TargetSize, X, Y);
    pictureops::convertTo32(MaskBitmap);
    target = MaskBitmap.copyRect(X, Y, X + Size.Width, Y + Size.Height,
                                 pictureops::packBytes(OutsideColor));
    return Size.Width > 0 && Size.Height > 0;
}

bool TCustomEffects::FitMask(Bitmap& target, TSize Size, bool Stretch) {
    const int width = std::max(Size.Width, 0), height = std::max(Size.Height, 0);
    pictureops::convertTo32(MaskBitmap);
    const int maskWidth = MaskBitmap.width(), maskHeight = MaskBitmap.height();
    Bitmap result(width, height);
    // The fill goes first and covers what the mask will not reach: the border around a centred
    // mask, or the whole result when MaskBitmap is empty.
    if (width > maskWidth || height > maskHeight) {
        result.fill(pictureops::packBytes(OutsideColor));
    }
    if (Stretch) {
        pictureops::stretchDraw(MaskBitmap, result, {0, 0, width, height});
    } else {
        TRect from, to;
        // Centres the mask. A mask 100 wide gives a result of 60 its columns 20 to 80; one 60 wide
        // goes whole into a result of 100, starting at column 20.
        from.Left = std::clamp((maskWidth - width) / 2, 0, maskWidth);
        from.Right = std::clamp(from.Left + width, 0, maskWidth);
        from.Top = std::clamp((maskHeight - height) / 2, 0, maskHeight);
        from.Bottom = std::clamp(from.Top + height, 0, maskHeight);
        to.Left = width > maskWidth ? (width - maskWidth) / 2 : 0;
        to.Top = height > maskHeight ? (height - maskHeight) / 2 : 0;
        pictureops::copyRect(MaskBitmap, from, result, to.Left, to.Top);
    }
    target = std::move(result);
    return !target.empty();
}

bool TCustomEffects::SetMaskSize(TSize Size, bool Stretch) {
    Bitmap fitted;
    const bool done = FitMask(fitted, Size, Stretch);
    MaskBitmap = std::move(fitted);
    return done;
}

} // namespace tavelin
