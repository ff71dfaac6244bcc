#pragma once

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "effects/EffectTypes.h"
#include "effects/ParallelRows.h"
#include "effects/TShapePoints.h"
#include "pixels/Bitmap.h"

namespace tavelin {

// The scanning framework of the effects engine: masks, pixel and pair scans, range
// scans, bit transfer for data hiding, and the helpers that fit and place masks and
// pictures. Every operation works on 32-bit pixels (blue, green, red, fourth byte) and
// converts a 24-bit picture in place before it reads it; data hiding alone keeps the
// picture's own depth. Operations return false, changing nothing, for an empty picture.
class TCustomEffects {
public:
    TCustomEffects() = default;
    virtual ~TCustomEffects() = default;
    TCustomEffects(const TCustomEffects&) = delete;
    TCustomEffects& operator=(const TCustomEffects&) = delete;

    // In place: moves each bit of Stream into (import) or out of (export) one byte of the
    // picture through OnImport / OnExport. Throws EStreamError for an empty stream and
    // EBitmapError when the picture has too few bytes.
    virtual bool TransferBits(std::vector<std::uint8_t>& Stream, Bitmap& bitmap, bool Export,
                              bool FixedStep, int Step, int Offset);
    // In place: calls OnScan for every pixel the mask lets through, in scan order.
    virtual bool Scan(Bitmap& bitmap, void* Data, Bitmap* Mask = nullptr);
    // In place on bitmap: OnScanPair gets the row pointers of second as Lines.
    virtual bool ScanPair(Bitmap& bitmap, Bitmap& second, void* Data, Bitmap* Mask = nullptr);
    // In place: tiles the picture into shaped cells of CellSize and calls OnScanRange for
    // every pixel in a range. Builds RangeMap unless a range map of the picture's size
    // is given.
    virtual bool ScanRange(Bitmap& bitmap, TSize CellSize, void* Data, Bitmap* Map = nullptr,
                           Bitmap* Mask = nullptr);
    virtual bool FillChannel(Bitmap& bitmap, int Channel, std::uint8_t Value) = 0;
    virtual bool FillChannels(Bitmap& bitmap, TChannelSet Channels, TChannelBytes Values) = 0;

    // Shrinks the box to the picture's aspect ratio.
    virtual bool FitAspect(TSize Picture, TSize& Box);
    // Writes into target the part of source that falls inside a target of TargetSize
    // when source's top-left corner sits at (X, Y).
    virtual bool CropToTarget(const Bitmap& source, Bitmap& target, TSize TargetSize, int& X,
                              int& Y);
    // Clips a rectangle of Size placed at (X, Y) to Bound.
    virtual bool ClipPlacement(TSize& Size, TSize Bound, int& X, int& Y);
    // Writes into target the source stretched to its size fitted into Size.
    virtual bool StretchFit(const Bitmap& source, Bitmap& target, TSize Size);
    // In place: replaces the picture by a stretched copy fitted into Size.
    virtual bool ResizeFit(Bitmap& bitmap, TSize Size);
    // Writes into target the part of MaskBitmap at (X, Y), clipped to TargetSize.
    virtual bool CopyMaskPart(Bitmap& target, TSize Size, TSize TargetSize, int X, int Y);
    // Writes into target a mask of Size made from MaskBitmap, stretched or centred.
    virtual bool FitMask(Bitmap& target, TSize Size, bool Stretch);
    // Replaces MaskBitmap by FitMask of it.
    virtual bool SetMaskSize(TSize Size, bool Stretch);

    bool Masked = false;
    bool TransparentRange = true;
    Bitmap MaskBitmap;
    Bitmap RangeMap;
    TExportEvent OnExport;
    TImportEvent OnImport;
    TChannelBytes MaskColor = {0xFF, 0xFF, 0xFF, 0xFF};
    TChannelBytes OutsideColor = {0, 0, 0, 0};
    TRangeType RangeType = TRangeType::rtRect;
    TScanEvent OnScan;
    TScanPairEvent OnScanPair;
    TScanRangeEvent OnScanRange;
    TShapePoints ShapePoints;

protected:
    // The per-pixel hooks; each calls its event when it is assigned. DoScan reports
    // whether the handler moved the scan.
    virtual void DoImport(std::uint8_t& Data, void* P, int Index, int BitIndex);
    virtual void DoExport(std::uint8_t Data, void* P, int Index, int BitIndex);
    virtual bool DoScan(TPixelRef PixelRef, int& HorzIndex, int& VertIndex, void* Data,
                        bool& Continue);
    virtual void DoScanPair(TPixelRef PixelRef, int& HorzIndex, int& VertIndex, const TLines& Lines,
                            void* Data, bool& Continue);
    virtual void DoScanRange(TPixelRef PixelRef, int& HorzIndex, int& VertIndex, int RangeIndex,
                             TRect Rect, void* Data, bool& Continue);

    // True when a flag of Channels outside Excluded is set.
    static bool AnyChannel(TChannelSet Channels, TChannelSet Excluded = NoChannels);
    // How many flags of Channels are set.
    static int ChannelCount(TChannelSet Channels);

    // Steps 2 to 4 of a scan of a picture that is not empty: converts it to 32 bits and
    // returns the mask to use, or nullptr when masking is off. A smaller mask argument
    // is rebuilt from MaskBitmap, stretched.
    const Bitmap* PrepareScan(Bitmap& bitmap, Bitmap* Mask);

    // What Scan does with a handler that never moves or stops the scan, inlined: calls
    // kernel(pixel, column, row) for every pixel the mask lets through. With parallel
    // set, bands of rows run on all cores, so the kernel must not depend on the order.
    template <class Kernel>
    void ScanInline(Bitmap& bitmap, const Bitmap* mask, const Kernel& kernel, bool parallel) {
        const int width = bitmap.width();
        std::uint32_t wanted;
        std::memcpy(&wanted, MaskColor.data(), 4);
        const auto rows = [&](int from, int to) {
            for (int y = from; y < to; ++y) {
                std::uint8_t* line = bitmap.row(y);
                if (mask == nullptr) {
                    for (int x = 0; x < width; ++x) {
                        kernel(line + 4 * static_cast<std::size_t>(x), x, y);
                    }
                    continue;
                }
                const std::uint8_t* maskLine = mask->row(y);
                for (int x = 0; x < width; ++x) {
                    std::uint32_t m;
                    std::memcpy(&m, maskLine + 4 * static_cast<std::size_t>(x), 4);
                    if (m == wanted) {
                        kernel(line + 4 * static_cast<std::size_t>(x), x, y);
                    }
                }
            }
        };
        if (parallel) {
            forRowBands(bitmap.height(),
                        static_cast<std::size_t>(width) * static_cast<std::size_t>(bitmap.height()),
                        rows);
        } else {
            rows(0, bitmap.height());
        }
    }

    // Installs an operation's own handler in one of the event slots for the lifetime of
    // the guard and gives the caller's handler back afterwards, also when an exception
    // passes.
    template <class Event> class HandlerSwap {
    public:
        HandlerSwap(Event& slot, Event own) : slot_(slot), saved_(std::move(slot)) {
            slot_ = std::move(own);
        }
        ~HandlerSwap() { slot_ = std::move(saved_); }
        HandlerSwap(const HandlerSwap&) = delete;
        HandlerSwap& operator=(const HandlerSwap&) = delete;

    private:
        Event& slot_;
        Event saved_;
    };
};

} // namespace tavelin
