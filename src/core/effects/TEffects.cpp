/*
 * Implements the picture effects on top of the scanning framework, from fills, bit hiding and
 * quarter turns to blurs, cell filters and channel splitting. Single-channel variants check the
 * channel number and hand a one-flag set to the set variant. A typical method rejects unusable
 * input, copies the source if it is also the target, builds tables or a kernel, swaps in its own
 * handler, lets PrepareScan convert the picture and pick the mask, then runs the kernel over the
 * rows. Cell filters scan twice, gathering first and writing second. Masked, MaskBitmap, RangeMap
 * and the event slots change during calls, so calls on one object must not overlap.
 */
#include "effects/TEffects.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstring>
#include <numbers>

#include "effects/BoxFilters.h"
#include "effects/LcgJump.h"
#include "effects/PictureOps.h"
#include "util/Random.h"

namespace tavelin {

namespace {

using Table = std::array<std::uint8_t, 256>;

std::uint8_t clampByte(int v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0, 255));
}

// Range indices are 24-bit colours below white (ScanRange refuses more cells).
constexpr std::int64_t MaxRangeSlots = 0xFFFFFF;

// Has to pass before onlyChannel or any array access by channel. The short-circuiting && in the
// single-channel variants relies on this, as an index outside 0 to 3 would write past the four
// flags.
bool validChannel(int channel) {
    return channel >= 0 && channel < 4;
}

// Expects a channel already checked by validChannel; the subscript itself is not checked.
TChannelSet onlyChannel(int channel) {
    TChannelSet set = NoChannels;
    set[static_cast<std::size_t>(channel)] = 1;
    return set;
}

// Base for the table filters: TableKernel looks up all four bytes without testing flags, so a
// channel that is not selected needs a table that maps each value to itself.
Table identityTable() {
    Table t;
    for (int v = 0; v < 256; ++v) {
        t[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(v);
    }
    return t;
}

// Looks every byte of a pixel up in its channel's table, the pixel read and written as
// one word.
struct TableKernel {
    // Held by reference to avoid copying 1024 bytes. The caller's tables must outlive the scan,
    // which holds because RunPixelKernel returns only after the last row is done.
    const std::array<Table, 4>& tables;
    void operator()(std::uint8_t* p) const {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        // Table 0 serves the low byte of the word, which on a little-endian machine is the first
        // byte in memory, blue. Both the shifts here and the order of the tables depend on that
        // layout.
        const std::uint32_t r = static_cast<std::uint32_t>(tables[0][v & 0xFF]) |
                                static_cast<std::uint32_t>(tables[1][(v >> 8) & 0xFF]) << 8 |
                                static_cast<std::uint32_t>(tables[2][(v >> 16) & 0xFF]) << 16 |
                                static_cast<std::uint32_t>(tables[3][v >> 24]) << 24;
        std::memcpy(p, &r, 4);
    }
};

// The contrast rule for one byte: the distance from 127 grows or shrinks by level / 255.
std::uint8_t contrastByte(int v, int level) {
    // The product is divided with truncation toward zero. For v = 200 and level = 128, (127 - 200)
    // * 128 / 255 is -36, giving 236. For v = 100 and level = 51 it is 5, giving 95. A level of
    // -255 pulls every value to 127, and 0 changes nothing.
    return clampByte(v - (127 - v) * level / 255);
}

// Round to nearest, halves to even, of n / d for d > 0.
int roundDivide(int n, int d) {
    int q = n / d;
    const int r = n % d;
    // Twice the remainder is compared with d to stay in integers. 5 / 2 leaves q = 2 with an exact
    // half and stays at 2 because q is even; 7 / 2 leaves q = 3 and goes up to 4. This holds for n
    // of zero or more, as Posterize passes it.
    if (2 * r > d || (2 * r == d && q % 2 != 0)) {
        ++q;
    }
    return q;
}

// Keeps a flag switched on for the duration and restores it on the way out.
class FlagOverride {
public:
    // The old value is saved before the new one is written, and the destructor also runs when an
    // exception passes. Scope matters: the override lasts to the end of the enclosing block, so
    // some callers open a block just for it.
    FlagOverride(bool& flag, bool value) : flag_(flag), saved_(flag) { flag_ = value; }
    ~FlagOverride() { flag_ = saved_; }
    FlagOverride(const FlagOverride&) = delete;
    FlagOverride& operator=(const FlagOverride&) = delete;

private:
    bool& flag_;
    bool saved_;
};

// Rounds to nearest for the duration, whatever the caller had set.
class NearestRounding {
public:
    // The rounding mode is floating-point state of the thread and std::nearbyint obeys it, so
    // results would otherwise depend on what the caller had selected.
    NearestRounding() : saved_(std::fegetround()) { std::fesetround(FE_TONEAREST); }
    ~NearestRounding() { std::fesetround(saved_); }
    NearestRounding(const NearestRounding&) = delete;
    NearestRounding& operator=(const NearestRounding&) = delete;

private:
    int saved_;
};

// A second picture that may be the first one: reads go to a private copy then.
class SourceCopy {
public:
    // The test compares addresses, so it finds the same object and not two pictures with equal
    // content. The copy is made before the target is resized or written, which is why callers
    // create this guard ahead of any change to the target.
    SourceCopy(Bitmap& source, const Bitmap& target) : source_(&source) {
        if (&source == &target) {
            copy_ = source;
            source_ = &copy_;
        }
    }
    // The reference may point into this guard, so it is valid only while the guard is in scope.
    Bitmap& get() { return *source_; }

private:
    Bitmap copy_;
    // Points either at the caller's picture or at copy_ inside this same object. A member-wise
    // copy of the guard would keep pointing into the old one, so it must stay where it was
    // created.
    Bitmap* source_;
};

} // namespace

// Common path of the filters that need only the pixel's own bytes. The empty test comes first
// because PrepareScan expects a picture with pixels. The kernel is called directly by ScanInline,
// and with parallel set it must give the same result in whatever order the rows run.
template <class Kernel>
bool TEffects::RunPixelKernel(Bitmap& bitmap, const Kernel& kernel, bool parallel) {
    if (bitmap.empty()) {
        return false;
    }
    // The handler refers to the kernel, a parameter of this call. That is sound because the guard
    // puts the caller's handler back before the call returns.
    HandlerSwap<TScanEvent> swap(
        OnScan, [&kernel](TPixelRef PixelRef, int&, int&, void*, bool&) { kernel(PixelRef[0]); });
    const Bitmap* mask = PrepareScan(bitmap, nullptr);
    ScanInline(
        bitmap, mask, [&kernel](std::uint8_t* p, int, int) { kernel(p); }, parallel);
    return true;
}

// ---- Filling ----

bool TEffects::FillChannel(Bitmap& bitmap, int Channel, std::uint8_t Value) {
    if (!validChannel(Channel)) {
        return false;
    }
    // The other three values stay 0 but are never written, since the set passed along has only
    // this channel's flag.
    TChannelBytes values{};
    values[static_cast<std::size_t>(Channel)] = Value;
    return FillChannels(bitmap, onlyChannel(Channel), values);
}

// An empty channel set is not refused here, unlike in the table filters: the picture is still
// converted to 32 bits and the result is true. Only an empty picture gives false.
bool TEffects::FillChannels(Bitmap& bitmap, TChannelSet Channels, TChannelBytes Values) {
    return RunPixelKernel(
        bitmap,
        [Channels, Values](std::uint8_t* p) {
            for (int c = 0; c < 4; ++c) {
                if (Channels[c] != 0) {
                    p[c] = Values[c];
                }
            }
        },
        true);
}

// ---- Data hiding ----

bool TEffects::EmbedData(std::vector<std::uint8_t>& Stream, Bitmap& bitmap, bool FixedStep,
                         int Step, int Offset) {
    // P is the start of the stream's bytes; Index picks the byte and BitIndex the bit in it.
    // TransferBits decides which picture byte carries which bit, through FixedStep, Step and
    // Offset.
    HandlerSwap<TImportEvent> swap(
        OnImport, [](std::uint8_t& Data, void* P, int Index, int BitIndex) {
            const std::uint8_t bit = (static_cast<const std::uint8_t*>(P)[Index] >> BitIndex) & 1;
            // Only the lowest bit of the picture byte changes, so a byte moves by at most 1:
            // storing a 0 in 0xB7 gives 0xB6, and storing a 1 leaves 0xB7 as it is.
            Data = static_cast<std::uint8_t>((Data & 0xFE) | bit);
        });
    return TransferBits(Stream, bitmap, false, FixedStep, Step, Offset);
}

bool TEffects::ExtractData(std::vector<std::uint8_t>& Stream, Bitmap& bitmap, bool FixedStep,
                           int Length, int Step, int Offset) {
    // The stream's size tells TransferBits how much to read, so it is set before the transfer and
    // replaces what the caller had in it. A negative Length asks for the whole capacity; a Length
    // of 0 makes an empty stream, for which TransferBits throws.
    Stream.assign(Length < 0 ? static_cast<std::size_t>(DataCapacity(bitmap))
                             : static_cast<std::size_t>(Length),
                  0);
    HandlerSwap<TExportEvent> swap(
        OnExport, [](std::uint8_t Data, void* P, int Index, int BitIndex) {
            std::uint8_t& byte = static_cast<std::uint8_t*>(P)[Index];
            // Clears the target bit first and then sets it from the picture byte's lowest bit, so
            // the result does not depend on what the stream held. To get the embedded data back,
            // FixedStep, Step and Offset must be those given to EmbedData.
            byte = static_cast<std::uint8_t>((byte & ~(1 << BitIndex)) | ((Data & 1) << BitIndex));
        });
    return TransferBits(Stream, bitmap, true, FixedStep, Step, Offset);
}

// Counts one hidden bit per picture byte at the picture's present depth, rounded down to whole
// bytes: 10 x 10 pixels at 24 bits give 300 bits, so 37 bytes. Step and Offset are not taken into
// account. The widening to 64 bits comes before the products, so large pictures do not overflow an
// int.
std::int64_t TEffects::DataCapacity(const Bitmap& bitmap) {
    return static_cast<std::int64_t>(bitmap.width()) * bitmap.height() * (bitmap.depth() / 8) / 8;
}

// ---- Geometry ----

bool TEffects::TurnQuarter(Bitmap& source, Bitmap& target, const TChannelBytes* Fill,
                           QuarterTurn turn) {
    if (source.empty()) {
        return false;
    }
    // With source and target the same object, the reset below would wipe the pixels still to be
    // read. Otherwise the caller's own source is used, and it is converted to 32 bits in place.
    SourceCopy copy(source, target);
    Bitmap& src = copy.get();
    pictureops::convertTo32(src);
    const int w = src.width(), h = src.height();
    // A turn by 90 or 270 degrees swaps the sides: a source of 3 x 2 becomes a target of 2 x 3.
    // The half turn and the flips keep the size.
    const bool across = turn == QuarterTurn::Rotate90 || turn == QuarterTurn::Rotate270;
    target.reset(across ? h : w, across ? w : h);
    const bool masked = Masked && !MaskBitmap.empty();
    Bitmap mask;
    if (masked) {
        // Fill matters only under a mask. Without one, the mapping below reaches each target pixel
        // exactly once, so a fill would be overwritten completely.
        if (Fill != nullptr) {
            target.fill(pictureops::packBytes(*Fill));
        }
        // The mask is made in the source's size and orientation because the scan runs over the
        // source; a pixel the mask holds back leaves its place in the target unwritten.
        FitMask(mask, {w, h}, true);
    }
    Bitmap& out = target;
    // Maps a source position to its target position. In a source of 3 x 2, the pixel (2, 0) goes
    // to (0, 0) with Rotate90 and to (1, 2) with Rotate270. Each case is one-to-one, so bands
    // running side by side never write the same target pixel.
    const auto place = [&out, w, h, turn](const std::uint8_t* p, int x, int y) {
        int tx = x, ty = y;
        switch (turn) {
        case QuarterTurn::Rotate90:
            tx = y;
            ty = w - 1 - x;
            break;
        case QuarterTurn::Rotate270:
            tx = h - 1 - y;
            ty = x;
            break;
        case QuarterTurn::Rotate180:
            tx = w - 1 - x;
            ty = h - 1 - y;
            break;
        case QuarterTurn::FlipHorizontal:
            tx = w - 1 - x;
            break;
        case QuarterTurn::FlipVertical:
            ty = h - 1 - y;
            break;
        }
        std::memcpy(out.row(ty) + 4 * static_cast<std::size_t>(tx), p, 4);
    };
    // HorzIndex counts bytes along the row, so it is divided by 4 to get the column that the
    // kernel expects. The same conversion is used in the other handlers of this kind.
    HandlerSwap<TScanEvent> swap(OnScan,
                                 [&place](TPixelRef PixelRef, int& HorzIndex, int& VertIndex, void*,
                                          bool&) { place(PixelRef[0], HorzIndex / 4, VertIndex); });
    // The source is only read: the scan runs over it, each band writing other target
    // pixels.
    FlagOverride maskOn(Masked, masked);
    // Masking was switched on only if MaskBitmap has content, so a set flag with an empty mask
    // works as an unmasked turn.
    const Bitmap* active = PrepareScan(src, masked ? &mask : nullptr);
    ScanInline(src, active, place, true);
    return true;
}

bool TEffects::Rotate90(Bitmap& source, Bitmap& target, const TChannelBytes* Fill) {
    return TurnQuarter(source, target, Fill, QuarterTurn::Rotate90);
}

bool TEffects::FlipVertical(Bitmap& source, Bitmap& target, const TChannelBytes* Fill) {
    return TurnQuarter(source, target, Fill, QuarterTurn::FlipVertical);
}

bool TEffects::Rotate270(Bitmap& source, Bitmap& target, const TChannelBytes* Fill) {
    return TurnQuarter(source, target, Fill, QuarterTurn::Rotate270);
}

bool TEffects::FlipHorizontal(Bitmap& source, Bitmap& target, const TChannelBytes* Fill) {
    return TurnQuarter(source, target, Fill, QuarterTurn::FlipHorizontal);
}

bool TEffects::Rotate180(Bitmap& source, Bitmap& target, const TChannelBytes* Fill) {
    return TurnQuarter(source, target, Fill, QuarterTurn::Rotate180);
}

// Angles are in radians, and a positive angle turns the same way as Rotate90. The angle is first
// brought into 0 to 2 pi; zero and the three quarter turns then go to exact pixel copies, and all
// others are sampled. An infinite or undefined angle gives false, as the loops below could not
// bring it into range.
bool TEffects::Rotate(Bitmap& source, Bitmap& target, const TChannelBytes* Fill,
                      long double Angle) {
    if (source.empty() || !std::isfinite(Angle)) {
        return false;
    }
    constexpr long double pi = std::numbers::pi_v<long double>;
    const long double fullTurn = 2 * pi;
    // For large angles the loops would take very many rounds, and once 2 pi is smaller than the
    // spacing of the numbers they would make no progress. fmod keeps the sign, so the first loop
    // is still needed afterwards to lift a negative remainder, for example -pi / 2 to 3 pi / 2.
    if (std::fabs(Angle) > 1e6L) {
        Angle = std::fmod(Angle, fullTurn);
    }
    while (Angle < 0) {
        Angle += fullTurn;
    }
    while (Angle >= fullTurn) {
        Angle -= fullTurn;
    }
    SourceCopy copy(source, target);
    Bitmap& src = copy.get();
    pictureops::convertTo32(src);
    const int w = src.width(), h = src.height();
    // Nothing to turn: the target gets the source's size and DrawBitmap copies it over at (0, 0),
    // respecting the mask. The fill shows through only where the mask holds pixels back.
    if (std::fabs(Angle) <= 1e-16L) {
        target.reset(w, h);
        if (Fill != nullptr) {
            target.fill(pictureops::packBytes(*Fill));
        }
        return DrawBitmap(src, target, 0, 0, false);
    }
    const auto near = [Angle](long double quarter) {
        // Where long double is wider than double, this still catches an angle that was computed in
        // double: such a pi / 2 is about 6e-17 off, below the tolerance of about 1.6e-16. The
        // floor keeps the tolerance from shrinking with small angles.
        const long double tolerance = std::max(1e-16L, 1e-16L * std::min(Angle, quarter));
        return std::fabs(Angle - quarter) <= tolerance;
    };
    if (near(pi / 2)) {
        // Here src is never the same object as target, so the turn makes no second copy of the
        // picture.
        return Rotate90(src, target, Fill);
    }
    if (near(pi)) {
        return Rotate180(src, target, Fill);
    }
    if (near(3 * pi / 2)) {
        return Rotate270(src, target, Fill);
    }

    NearestRounding rounding;
    // Folds the angle into the first quadrant so that sine and cosine are both non-negative and
    // the sides of the bounding box are plain sums. Without it a negative term would shrink the
    // box.
    long double reference = Angle;
    if (Angle >= pi / 2 && Angle < pi) {
        reference = pi - Angle;
    } else if (Angle >= pi && Angle < 3 * pi / 2) {
        reference = Angle - pi;
    } else if (Angle >= 3 * pi / 2) {
        reference = fullTurn - Angle;
    }
    const long double c = std::cos(reference), s = std::sin(reference);
    // Size of the box around the turned picture. For 100 x 50 at 120 degrees the reference is 60
    // degrees: the width is 50 + 43.3, rounded to 93, and the height is 86.6 + 25, rounded to 112.
    const int tw = static_cast<int>(std::nearbyint(w * c + h * s));
    const int th = static_cast<int>(std::nearbyint(w * s + h * c));
    target.reset(std::max(tw, 1), std::max(th, 1));
    if (Fill != nullptr) {
        target.fill(pictureops::packBytes(*Fill));
    }
    Bitmap rotatedMask;
    const bool masked = Masked && !MaskBitmap.empty();
    if (masked) {
        // The mask picture itself is turned with masking off; otherwise it would be masked by
        // itself and the call would recurse without end. The corners that open up get
        // OutsideColor, and the flag returns to its old value at the end of this block.
        FlagOverride maskOff(Masked, false);
        Rotate(MaskBitmap, rotatedMask, &OutsideColor, Angle);
    }
    // Each target pixel centre is turned back about the centres of the two pictures and
    // takes the source pixel it lands in.
    const double cosA = static_cast<double>(std::cos(Angle));
    // The full angle is used here, not the folded reference, because the signs carry the direction
    // of the turn.
    const double sinA = static_cast<double>(std::sin(Angle));
    const double targetCx = target.width() / 2.0, targetCy = target.height() / 2.0;
    const double sourceCx = w / 2.0, sourceCy = h / 2.0;
    // Works backwards from target to source, so every target pixel is looked at once and no holes
    // appear between turned pixels. The 0.5 moves from a pixel's corner to its centre. With a
    // quarter turn of a 3 x 2 source, target pixel (0, 0) would read source pixel (2, 0), in
    // agreement with Rotate90.
    const auto kernel = [&](std::uint8_t* p, int x, int y) {
        const double dx = x + 0.5 - targetCx;
        const double dy = y + 0.5 - targetCy;
        const double sx = std::floor(dx * cosA - dy * sinA + sourceCx);
        const double sy = std::floor(dx * sinA + dy * cosA + sourceCy);
        // The range is tested on the floored doubles, before the conversion to int and the row
        // access. A pixel that lands outside the source is left as it is, which shows the fill if
        // one was given.
        if (sx >= 0 && sy >= 0 && sx < w && sy < h) {
            std::memcpy(p, src.row(static_cast<int>(sy)) + 4 * static_cast<std::size_t>(sx), 4);
        }
    };
    HandlerSwap<TScanEvent> swap(
        OnScan, [&kernel](TPixelRef PixelRef, int& HorzIndex, int& VertIndex, void*, bool&) {
            kernel(PixelRef[0], HorzIndex / 4, VertIndex);
        });
    // The block that turned the mask has ended by now, so this sets the flag for the scan of the
    // target, with rotatedMask as its mask.
    FlagOverride maskOn(Masked, masked);
    const Bitmap* active = PrepareScan(target, masked ? &rotatedMask : nullptr);
    ScanInline(target, active, kernel, true);
    return true;
}

bool TEffects::DrawBitmap(Bitmap& source, Bitmap& target, int X, int Y, bool UseFourthByte) {
    if (source.empty() || target.empty()) {
        return false;
    }
    SourceCopy copy(source, target);
    Bitmap& src = copy.get();
    // How much of the source hangs over the left and top edges. It has to be taken before
    // ClipPlacement, which moves X and Y. A source 10 wide placed at X = -3 is read from column 3,
    // leaving 7 columns to draw at column 0.
    const int fromX = X < 0 ? -X : 0;
    const int fromY = Y < 0 ? -Y : 0;
    TSize size{src.width(), src.height()};
    ClipPlacement(size, {target.width(), target.height()}, X, Y);
    // Nothing overlaps the target. This leaves before the conversions, so neither picture is
    // changed.
    if (size.Width <= 0 || size.Height <= 0) {
        return false;
    }
    pictureops::convertTo32(src);
    pictureops::convertTo32(target);
    // The visible part is cut out so that the scan can run over it alone; the right and bottom
    // limits are exclusive. The scan's coordinates count from the part's corner, and the kernel
    // adds X and Y to reach the target.
    Bitmap part = src.copyRect(fromX, fromY, fromX + size.Width, fromY + size.Height);
    Bitmap mask;
    const bool masked = Masked && !MaskBitmap.empty();
    if (masked) {
        // The mask belongs to the target's area, so the piece under the drawn rectangle is cut out
        // and laid over the part.
        CopyMaskPart(mask, size, {target.width(), target.height()}, X, Y);
    }
    Bitmap& out = target;
    const auto kernel = [&out, X, Y, UseFourthByte](std::uint8_t* p, int x, int y) {
        std::uint8_t* t = out.row(Y + y) + 4 * static_cast<std::size_t>(X + x);
        if (!UseFourthByte) {
            std::memcpy(t, p, 4);
            return;
        }
        // The fourth byte weighs the target, not the source: 0 replaces the target's colour and
        // 255 leaves it. With target 100, source 200 and a = 51, the result is (5100 + 40800) /
        // 255 = 180. The weights add up to 255, so the result cannot leave the byte range.
        const int a = p[3];
        for (int c = 0; c < 3; ++c) {
            t[c] = static_cast<std::uint8_t>((t[c] * a + p[c] * (255 - a)) / 255);
        }
        t[3] = static_cast<std::uint8_t>(a);
    };
    HandlerSwap<TScanEvent> swap(
        OnScan, [&kernel](TPixelRef PixelRef, int& HorzIndex, int& VertIndex, void*, bool&) {
            kernel(PixelRef[0], HorzIndex / 4, VertIndex);
        });
    FlagOverride maskOn(Masked, masked);
    const Bitmap* active = PrepareScan(part, masked ? &mask : nullptr);
    ScanInline(part, active, kernel, true);
    return true;
}

// ---- Per-pixel filters ----

bool TEffects::NegativeChannel(Bitmap& bitmap, int Channel) {
    return validChannel(Channel) && Negative(bitmap, onlyChannel(Channel));
}

bool TEffects::Negative(Bitmap& bitmap, TChannelSet Channels) {
    // An empty channel set gives false before the picture is touched, so it is not even converted
    // to 32 bits. The other table filters do the same.
    if (!AnyChannel(Channels)) {
        return false;
    }
    std::array<Table, 4> tables;
    for (int c = 0; c < 4; ++c) {
        tables[c] = identityTable();
        if (Channels[c] != 0) {
            for (int v = 0; v < 256; ++v) {
                tables[c][v] = static_cast<std::uint8_t>(255 - v);
            }
        }
    }
    return RunPixelKernel(bitmap, TableKernel{tables}, true);
}

bool TEffects::AddChannel(Bitmap& bitmap, int Channel, std::int16_t Offset, bool Wrap) {
    if (!validChannel(Channel)) {
        return false;
    }
    TChannelDeltas offsets{};
    offsets[static_cast<std::size_t>(Channel)] = Offset;
    TChannelSet wrap = NoChannels;
    // Only this channel's wrap flag matters, as AddChannels skips channels that are not selected
    // before it looks at their flags.
    wrap[static_cast<std::size_t>(Channel)] = Wrap ? 1 : 0;
    return AddChannels(bitmap, onlyChannel(Channel), wrap, offsets);
}

bool TEffects::AddChannels(Bitmap& bitmap, TChannelSet Channels, TChannelSet Wrap,
                           TChannelDeltas Offsets) {
    if (!AnyChannel(Channels)) {
        return false;
    }
    std::array<Table, 4> tables;
    for (int c = 0; c < 4; ++c) {
        tables[c] = identityTable();
        if (Channels[c] == 0) {
            continue;
        }
        for (int v = 0; v < 256; ++v) {
            // With wrapping, the sum is taken modulo 256: an offset of -10 becomes 246, so 5 turns
            // into 251 and 20 into 10. Without it the sum stops at the ends, and 5 with -10 gives
            // 0.
            tables[c][v] = Wrap[c] != 0 ? static_cast<std::uint8_t>(v + (Offsets[c] & 0xFF))
                                        : clampByte(v + Offsets[c]);
        }
    }
    return RunPixelKernel(bitmap, TableKernel{tables}, true);
}

bool TEffects::ContrastChannel(Bitmap& bitmap, int Channel, std::int16_t Level) {
    if (!validChannel(Channel)) {
        return false;
    }
    TChannelDeltas levels{};
    levels[static_cast<std::size_t>(Channel)] = Level;
    return Contrast(bitmap, onlyChannel(Channel), levels);
}

bool TEffects::Contrast(Bitmap& bitmap, TChannelSet Channels, TChannelDeltas Levels) {
    if (!AnyChannel(Channels)) {
        return false;
    }
    std::array<Table, 4> tables;
    for (int c = 0; c < 4; ++c) {
        tables[c] = identityTable();
        if (Channels[c] == 0) {
            continue;
        }
        for (int v = 0; v < 256; ++v) {
            tables[c][v] = contrastByte(v, Levels[c]);
        }
    }
    return RunPixelKernel(bitmap, TableKernel{tables}, true);
}

bool TEffects::SaturationChannel(Bitmap& bitmap, int Channel, std::uint8_t Level) {
    return validChannel(Channel) && Saturation(bitmap, onlyChannel(Channel), Level);
}

bool TEffects::Saturation(Bitmap& bitmap, TChannelSet Channels, std::uint8_t Level) {
    if (!AnyChannel(Channels)) {
        return false;
    }
    // At least 1, because an empty set has already been refused; the divisions by it depend on
    // that.
    const int selected = ChannelCount(Channels);
    // mean = sum div count, and the pull (v - mean) * L / 255 truncated toward zero,
    // both looked up.
    std::array<std::uint8_t, 4 * 255 + 1> meanOf;
    // The table is filled for the sum of four channels, but with fewer selected the larger entries
    // are never used: a sum is at most 255 times the number selected, so a mean that is looked up
    // fits in a byte.
    for (int sum = 0; sum <= 4 * 255; ++sum) {
        meanOf[static_cast<std::size_t>(sum)] = static_cast<std::uint8_t>(sum / selected);
    }
    std::array<int, 511> pull;
    for (int d = -255; d <= 255; ++d) {
        // Level 255 returns d itself and keeps the pixel, while level 0 returns 0 and makes the
        // selected bytes equal to their mean. The pull never exceeds the distance, so mean plus
        // pull lies between the mean and the old byte and needs no clamping.
        pull[static_cast<std::size_t>(d + 255)] = d * Level / 255;
    }
    if (selected == 4) {
        // What the effects dialog asks for, without the per-channel tests.
        return RunPixelKernel(
            bitmap,
            [&pull](std::uint8_t* p) {
                const int mean = (p[0] + p[1] + p[2] + p[3]) / 4;
                // Shifts the base of the table so that it can be indexed by the byte itself:
                // around[v] is pull[v - mean + 255]. The index stays within 0 to 510. For bytes
                // 10, 20, 30 and 40 at level 128, the mean is 25, and 10 becomes 25 - 7 = 18.
                const int* around = pull.data() + 255 - mean;
                for (int c = 0; c < 4; ++c) {
                    p[c] = static_cast<std::uint8_t>(mean + around[p[c]]);
                }
            },
            true);
    }
    return RunPixelKernel(
        bitmap,
        [&meanOf, &pull, Channels](std::uint8_t* p) {
            // The sum is finished before any byte is changed, so every selected byte moves toward
            // the mean of the old pixel.
            int sum = 0;
            for (int c = 0; c < 4; ++c) {
                sum += Channels[c] != 0 ? p[c] : 0;
            }
            const int mean = meanOf[static_cast<std::size_t>(sum)];
            for (int c = 0; c < 4; ++c) {
                if (Channels[c] != 0) {
                    p[c] = static_cast<std::uint8_t>(
                        mean + pull[static_cast<std::size_t>(p[c] - mean + 255)]);
                }
            }
        },
        true);
}

bool TEffects::SolarizeChannel(Bitmap& bitmap, int Channel, std::uint8_t Threshold) {
    return validChannel(Channel) && Solarize(bitmap, onlyChannel(Channel), Threshold);
}

bool TEffects::Solarize(Bitmap& bitmap, TChannelSet Channels, std::uint8_t Threshold) {
    if (!AnyChannel(Channels)) {
        return false;
    }
    const int selected = ChannelCount(Channels);
    return RunPixelKernel(
        bitmap,
        [Channels, Threshold, selected](std::uint8_t* p) {
            int sum = 0;
            for (int c = 0; c < 4; ++c) {
                sum += Channels[c] != 0 ? p[c] : 0;
            }
            // The selected channels only measure the pixel; the inversion then covers all four
            // bytes. With blue and green selected at 100 and 200, the mean is 150, which passes a
            // threshold of 127. A threshold of 255 inverts nothing.
            if (sum / selected > Threshold) {
                for (int c = 0; c < 4; ++c) {
                    p[c] = static_cast<std::uint8_t>(255 - p[c]);
                }
            }
        },
        true);
}

bool TEffects::PosterizeChannel(Bitmap& bitmap, int Channel, std::uint8_t Step) {
    return validChannel(Channel) && Posterize(bitmap, onlyChannel(Channel), Step);
}

bool TEffects::Posterize(Bitmap& bitmap, TChannelSet Channels, std::uint8_t Step) {
    if (!AnyChannel(Channels)) {
        return false;
    }
    // The channel set only decides whether the operation runs: all four bytes change.
    const int step = std::max<int>(Step, 1);
    Table table;
    for (int v = 0; v < 256; ++v) {
        // Goes to the nearest multiple of the step, with exact halves to the even multiple. With a
        // step of 100, 250 becomes 200 while 251 becomes 300 and is clamped to 255. Steps 0 and 1
        // leave the bytes alone.
        table[static_cast<std::size_t>(v)] = clampByte(roundDivide(v, step) * step);
    }
    const std::array<Table, 4> tables = {table, table, table, table};
    return RunPixelKernel(bitmap, TableKernel{tables}, true);
}

bool TEffects::NoiseChannel(Bitmap& bitmap, std::uint8_t Amount, int Channel) {
    return validChannel(Channel) && Noise(bitmap, onlyChannel(Channel), Amount);
}

bool TEffects::Noise(Bitmap& bitmap, TChannelSet Channels, std::uint8_t Amount) {
    if (!AnyChannel(Channels) || bitmap.empty()) {
        return false;
    }
    // Every processed pixel takes 2 draws per selected channel, in scan order. Knowing
    // how many pixels come before a band of rows, the band can start at its own place in
    // the sequence; within a pixel the draws are computed side by side from the state
    // before it. The bytes are those of drawing one number after the other.
    Random& shared = Random::global();
    // Each band computes its starting state from this one value, and the shared generator is not
    // advanced until all bands are done.
    const std::uint32_t start = shared.seed();
    const std::uint32_t amount = Amount;
    std::array<int, 4> selected{};
    int selectedCount = 0;
    for (int c = 0; c < 4; ++c) {
        if (Channels[c] != 0) {
            selected[static_cast<std::size_t>(selectedCount++)] = c;
        }
    }
    const int draws = 2 * selectedCount;
    // Entry i jumps i draws ahead. Four channels with 2 draws each need jumps up to 8, and with
    // the jump of 0 that makes nine entries.
    std::array<LcgJump, 9> ahead;
    for (int i = 0; i <= draws; ++i) {
        ahead[static_cast<std::size_t>(i)] = LcgJump::steps(static_cast<std::uint64_t>(i));
    }
    const auto noisePixel = [&](std::uint8_t* p, std::uint32_t& state) {
        for (int k = 0; k < selectedCount; ++k) {
            const std::uint32_t s1 = ahead[static_cast<std::size_t>(2 * k + 1)].apply(state);
            const std::uint32_t s2 = ahead[static_cast<std::size_t>(2 * k + 2)].apply(state);
            // Scales the 32-bit state to 0 .. amount - 1 through the high half of the product.
            // With an amount of 10, 0x80000000 gives 5 and 0x40000000 gives 2, so the byte rises
            // by 3. An amount of 0 leaves the bytes alone, yet the sequence still advances.
            const auto r1 = static_cast<int>((static_cast<std::uint64_t>(s1) * amount) >> 32);
            const auto r2 = static_cast<int>((static_cast<std::uint64_t>(s2) * amount) >> 32);
            std::uint8_t& v = p[selected[static_cast<std::size_t>(k)]];
            v = clampByte(v + r1 - r2);
        }
        // Moved on only after all channels of the pixel, because the jumps above count from the
        // state before the pixel.
        state = ahead[static_cast<std::size_t>(draws)].apply(state);
    };
    HandlerSwap<TScanEvent> swap(OnScan, [&](TPixelRef PixelRef, int&, int&, void*, bool&) {
        // Reads and stores the generator's state around each pixel, so pixels handled one at a
        // time in scan order use the same sequence as the bands.
        std::uint32_t state = Random::global().seed();
        noisePixel(PixelRef[0], state);
        Random::global().setSeed(state);
    });
    const Bitmap* mask = PrepareScan(bitmap, nullptr);
    const int width = bitmap.width(), height = bitmap.height();
    std::uint32_t wanted;
    std::memcpy(&wanted, MaskColor.data(), 4);
    // Processed pixels before each row.
    std::vector<std::uint64_t> before(static_cast<std::size_t>(height) + 1, 0);
    for (int y = 0; y < height; ++y) {
        std::uint64_t inRow = static_cast<std::uint64_t>(width);
        if (mask != nullptr) {
            // Must apply the same mask test as the band loop below. If the counts differed, later
            // bands would start at the wrong place in the sequence and the picture would depend on
            // how the rows are divided.
            inRow = 0;
            const std::uint8_t* m = mask->row(y);
            for (int x = 0; x < width; ++x) {
                std::uint32_t v;
                std::memcpy(&v, m + 4 * static_cast<std::size_t>(x), 4);
                inRow += v == wanted ? 1 : 0;
            }
        }
        before[static_cast<std::size_t>(y) + 1] = before[static_cast<std::size_t>(y)] + inRow;
    }
    forRowBands(height, static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                [&](int from, int to) {
                    // The state is local to the band, so bands share nothing they write to. With a
                    // width of 100, no mask and 3 channels, a band that begins at row 5 starts 500
                    // * 6 = 3000 draws in.
                    std::uint32_t state = LcgJump::steps(before[static_cast<std::size_t>(from)] *
                                                         static_cast<std::uint64_t>(draws))
                                              .apply(start);
                    for (int y = from; y < to; ++y) {
                        std::uint8_t* line = bitmap.row(y);
                        const std::uint8_t* m = mask != nullptr ? mask->row(y) : nullptr;
                        for (int x = 0; x < width; ++x) {
                            const std::size_t i = 4 * static_cast<std::size_t>(x);
                            if (m != nullptr) {
                                std::uint32_t v;
                                std::memcpy(&v, m + i, 4);
                                if (v != wanted) {
                                    continue;
                                }
                            }
                            noisePixel(line + i, state);
                        }
                    }
                });
    // Leaves the generator where drawing number by number would have left it, so later users of it
    // get the same continuation whatever the number of bands.
    shared.setSeed(LcgJump::steps(before.back() * static_cast<std::uint64_t>(draws)).apply(start));
    return true;
}

bool TEffects::ReplaceByChannel(Bitmap& bitmap, int Channel, std::uint8_t Low, std::uint8_t High,
                                TChannelBytes Colour, bool Invert) {
    if (!validChannel(Channel)) {
        return false;
    }
    std::uint32_t colour;
    std::memcpy(&colour, Colour.data(), 4);
    return RunPixelKernel(
        bitmap,
        [Channel, Low, High, colour, Invert](std::uint8_t* p) {
            // Both limits belong to the range. With Low above High no value is inside, so nothing
            // is replaced, or everything the mask allows when Invert is set. A match replaces all
            // four bytes, not just the tested channel.
            const bool in = p[Channel] >= Low && p[Channel] <= High;
            if (in != Invert) {
                std::memcpy(p, &colour, 4);
            }
        },
        true);
}

bool TEffects::ReplaceColorRange(Bitmap& bitmap, TChannelBytes Low, TChannelBytes High,
                                 TChannelBytes Colour, TChannelSet InvertEach, bool InvertResult,
                                 bool WithFourthByte) {
    std::uint32_t colour;
    std::memcpy(&colour, Colour.data(), 4);
    return RunPixelKernel(
        bitmap,
        [=](std::uint8_t* p) {
            bool match = false;
            for (int c = 0; c < (WithFourthByte ? 4 : 3); ++c) {
                const bool in = p[c] >= Low[c] && p[c] <= High[c];
                // One channel is enough for a match. To replace only pixels whose tested channels
                // all lie in range, set every InvertEach flag and InvertResult: match then means
                // that some channel is outside, and the replacement happens when none is.
                match = match || (in != (InvertEach[c] != 0));
            }
            if (match != InvertResult) {
                std::memcpy(p, &colour, 4);
            }
        },
        true);
}

// ---- Neighbourhood filters ----

TChannelBytes TEffects::NeighbourMean(int x, int y, int Radius, TSize Bounds, const TLines& Lines,
                                      TChannelSet Channels) {
    // The callers that use running sums reduce the radius in the same way, so both paths see the
    // same window; a radius of 128 acts as 0.
    const int r = Radius % 128;
    const int lastColumn = Bounds.Width - 1, lastRow = Bounds.Height - 1;
    std::array<int, 4> sums{};
    int count = 0;
    for (int wy = std::max(0, y - r); wy <= std::min(y + r, lastRow); ++wy) {
        for (int wx = std::max(0, x - r); wx <= std::min(x + r, lastColumn); ++wx) {
            // The pixel itself is left out, so it is compared with its surroundings alone. At the
            // border the window is cut off instead of being padded: a corner with radius 1 has 3
            // neighbours, and the divisor is the number really counted.
            if (wx == x && wy == y) {
                continue;
            }
            const std::uint8_t* p = Lines[static_cast<std::size_t>(wy)] + 4 * wx;
            for (int c = 0; c < 4; ++c) {
                sums[c] += p[c];
            }
            ++count;
        }
    }
    const std::uint8_t* own = Lines[static_cast<std::size_t>(y)] + 4 * x;
    // Channels that are not selected stay 0 here; callers must look only at the selected ones.
    TChannelBytes mean{};
    for (int c = 0; c < 4; ++c) {
        if (Channels[c] != 0) {
            // A pixel without neighbours keeps its own value.
            mean[c] = count == 0 ? own[c] : static_cast<std::uint8_t>(sums[c] / count);
        }
    }
    return mean;
}

bool TEffects::BlurChannel(Bitmap& source, Bitmap& target, std::uint8_t Radius, int Channel) {
    return validChannel(Channel) && Blur(source, target, onlyChannel(Channel), Radius);
}

bool TEffects::Blur(Bitmap& source, Bitmap& target, TChannelSet Channels, std::uint8_t Radius) {
    if (!AnyChannel(Channels) || source.empty()) {
        return false;
    }
    SourceCopy copy(source, target);
    Bitmap& src = copy.get();
    pictureops::convertTo32(src);
    const bool everything =
        Channels[0] != 0 && Channels[1] != 0 && Channels[2] != 0 && Channels[3] != 0;
    if (everything && !Masked) {
        // Every byte of the target is written below.
        pictureops::sizeForOverwrite(target, src.width(), src.height());
    } else {
        // With a mask or a partial channel set some bytes are not rewritten, so the target must
        // start as a copy of the source.
        pictureops::copyInto(src, target);
    }
    const int width = src.width();
    const int lastColumn = width - 1, lastRow = src.height() - 1;
    HandlerSwap<TScanPairEvent> swap(OnScanPair, [Channels, Radius, lastColumn,
                                                  lastRow](TPixelRef PixelRef, int& HorzIndex,
                                                           int& VertIndex, const TLines& Lines,
                                                           void*, bool&) {
        // The window summed afresh, as the running sums below give it.
        const int x = HorzIndex / 4, y = VertIndex;
        std::array<int, 4> sums{};
        int count = 0;
        // Unlike NeighbourMean, this window includes the pixel itself and uses the full radius up
        // to 255. The count is therefore at least 1 and the division below is always defined.
        for (int wy = std::max(0, y - Radius); wy <= std::min(y + Radius, lastRow); ++wy) {
            for (int wx = std::max(0, x - Radius); wx <= std::min(x + Radius, lastColumn); ++wx) {
                for (int c = 0; c < 4; ++c) {
                    sums[c] += Lines[static_cast<std::size_t>(wy)][4 * wx + c];
                }
                ++count;
            }
        }
        for (int c = 0; c < 4; ++c) {
            if (Channels[c] != 0) {
                *PixelRef[c] = static_cast<std::uint8_t>(sums[c] / count);
            }
        }
    });
    const Bitmap* mask = PrepareScan(target, nullptr);
    std::uint32_t wanted;
    std::memcpy(&wanted, MaskColor.data(), 4);
    std::uint32_t keep = 0;
    for (int c = 0; c < 4; ++c) {
        // Collects the bits of the channels that must survive. With only blue selected it is
        // 0xFFFFFF00, and the merge below takes the low byte from the mean and the rest from the
        // target.
        keep |= Channels[c] != 0 ? 0u : 0xFFu << (8 * c);
    }
    if (mask == nullptr && keep == 0) {
        // No mask and no channel to keep: the means can go straight into the target without the
        // merge.
        boxfilters::forEachMeanRow(src, Radius, false, nullptr, &target);
        return true;
    }
    boxfilters::forEachMeanRow(src, Radius, false, [&](int y, const std::uint8_t* means) {
        std::uint8_t* out = target.row(y);
        const std::uint8_t* maskLine = mask != nullptr ? mask->row(y) : nullptr;
        for (int x = 0; x < width; ++x) {
            const std::size_t i = 4 * static_cast<std::size_t>(x);
            if (maskLine != nullptr) {
                std::uint32_t m;
                std::memcpy(&m, maskLine + i, 4);
                if (m != wanted) {
                    continue;
                }
            }
            std::uint32_t was, mean;
            std::memcpy(&was, out + i, 4);
            std::memcpy(&mean, means + i, 4);
            const std::uint32_t now = (was & keep) | (mean & ~keep);
            std::memcpy(out + i, &now, 4);
        }
    });
    return true;
}

bool TEffects::SelectiveBlurChannel(Bitmap& source, Bitmap& target, std::uint8_t MeanRadius,
                                    std::uint8_t BlurRadius, std::uint8_t Tolerance, int Channel) {
    return validChannel(Channel) &&
           SelectiveBlur(source, target, onlyChannel(Channel), MeanRadius, BlurRadius, Tolerance);
}

bool TEffects::SelectiveBlur(Bitmap& source, Bitmap& target, TChannelSet Channels,
                             std::uint8_t MeanRadius, std::uint8_t BlurRadius,
                             std::uint8_t Tolerance) {
    if (!AnyChannel(Channels) || source.empty()) {
        return false;
    }
    SourceCopy copy(source, target);
    Bitmap& src = copy.get();
    pictureops::convertTo32(src);
    pictureops::copyInto(src, target);
    Bitmap nextMask;
    // Smooth pixels, those whose selected bytes all lie within the tolerance of their
    // neighbourhood's mean, get MaskColor; the others OutsideColor.
    Bitmap mask = Bitmap::uninitialized(src.width(), src.height());
    std::uint32_t smooth, rough;
    std::memcpy(&smooth, MaskColor.data(), 4);
    TChannelBytes outside = OutsideColor;
    // The fourth byte is made equal in both words, so smooth and rough pixels are told apart by
    // the three colour bytes alone. OutsideColor and MaskColor must differ in at least one of
    // those.
    outside[3] = MaskColor[3];
    std::memcpy(&rough, outside.data(), 4);
    const int width = src.width();
    const int t = Tolerance;
    boxfilters::forEachMeanRow(src, MeanRadius % 128, true, [&](int y, const std::uint8_t* means) {
        const std::uint8_t* own = src.row(y);
        std::uint8_t* out = mask.row(y);
        for (int x = 0; x < width; ++x) {
            const std::size_t i = 4 * static_cast<std::size_t>(x);
            bool inside = true;
            for (int c = 0; c < 4; ++c) {
                if (Channels[c] != 0) {
                    const int m = means[i + c];
                    // A single selected byte outside the band makes the whole pixel rough. With a
                    // mean of 100 and a tolerance of 10, values from 90 to 110 count as smooth,
                    // both ends included.
                    inside = inside && own[i + c] >= std::max(m - t, 0) &&
                             own[i + c] <= std::min(m + t, 255);
                }
            }
            std::memcpy(out + i, inside ? &smooth : &rough, 4);
        }
    });
    // Blur takes its mask from MaskBitmap, so the finished mask has to be in place there before
    // the call.
    MaskBitmap = std::move(mask);
    {
        // Masking is forced on even if the caller has it off; otherwise Blur would treat rough
        // pixels too and edges would be lost.
        FlagOverride maskOn(Masked, true);
        Blur(src, target, Channels, BlurRadius);
    }
    MaskBitmap = std::move(nextMask);
    return true;
}

bool TEffects::SharpenEdgesChannel(Bitmap& source, Bitmap& target, std::uint8_t Radius,
                                   std::uint8_t Threshold, long double Amount, std::uint8_t Mode,
                                   int Channel) {
    return validChannel(Channel) &&
           SharpenEdges(source, target, onlyChannel(Channel), Radius, Threshold, Amount, Mode);
}

bool TEffects::SharpenEdges(Bitmap& source, Bitmap& target, TChannelSet Channels,
                            std::uint8_t Radius, std::uint8_t Threshold, long double Amount,
                            std::uint8_t Mode) {
    if (!AnyChannel(Channels) || source.empty()) {
        return false;
    }
    SourceCopy copy(source, target);
    Bitmap& src = copy.get();
    pictureops::convertTo32(src);
    // Bytes that do not stand out are already right after this copy. The loop below reads from src
    // and writes to target, so a sharpened byte never affects its neighbours' means.
    pictureops::copyInto(src, target);
    // Modes other than 0 and 1 deliver the plain copy and count as success.
    if (Mode > 1) {
        return true;
    }
    // What a byte v becomes when it stands out: above the mean (up) or not (down).
    Table up, down;
    {
        NearestRounding rounding;
        const int level =
            static_cast<int>(std::clamp(std::nearbyint(Amount * 255 / 100), -32768.0L, 32767.0L));
        for (int v = 0; v < 256; ++v) {
            if (Mode == 0) {
                // In mode 0 the change is a percentage of the byte's own value: 200 at an amount
                // of 10 becomes 220 above the mean and 180 below it.
                const long double d = std::nearbyint(v * Amount / 100);
                up[v] = static_cast<std::uint8_t>(std::clamp(v + d, 0.0L, 255.0L));
                down[v] = static_cast<std::uint8_t>(std::clamp(v - d, 0.0L, 255.0L));
            } else {
                // Contrast moves a byte away from 127 by itself, so the side of the mean makes no
                // difference in this mode.
                up[v] = down[v] = contrastByte(v, level);
            }
        }
    }
    const int t = Threshold;
    const TSize bounds{src.width(), src.height()};
    const auto sharpenByte = [&up, &down, t](int v, int m) {
        // With a mean of 100 and a threshold of 10, bytes from 90 to 110 stay unchanged, 120 takes
        // its value from up and 80 from down.
        const bool standsOut = v < std::max(m - t, 0) || v > std::min(m + t, 255);
        return !standsOut ? static_cast<std::uint8_t>(v) : (v > m ? up[v] : down[v]);
    };
    // The per-pixel rule with the window summed afresh; the running sums below give the
    // same means.
    HandlerSwap<TScanPairEvent> swap(
        OnScanPair,
        [&sharpenByte, Channels, Radius, bounds](TPixelRef PixelRef, int& HorzIndex, int& VertIndex,
                                                 const TLines& Lines, void*, bool&) {
            const TChannelBytes mean =
                NeighbourMean(HorzIndex / 4, VertIndex, Radius, bounds, Lines, Channels);
            const std::uint8_t* own = Lines[static_cast<std::size_t>(VertIndex)] + HorzIndex;
            for (int c = 0; c < 4; ++c) {
                if (Channels[c] != 0) {
                    *PixelRef[c] = sharpenByte(own[c], mean[c]);
                }
            }
        });
    const Bitmap* mask = PrepareScan(target, nullptr);
    std::uint32_t wanted;
    std::memcpy(&wanted, MaskColor.data(), 4);
    const int width = src.width();
    boxfilters::forEachMeanRow(src, Radius % 128, true, [&](int y, const std::uint8_t* means) {
        const std::uint8_t* own = src.row(y);
        std::uint8_t* out = target.row(y);
        const std::uint8_t* maskLine = mask != nullptr ? mask->row(y) : nullptr;
        for (int x = 0; x < width; ++x) {
            const std::size_t i = 4 * static_cast<std::size_t>(x);
            if (maskLine != nullptr) {
                std::uint32_t m;
                std::memcpy(&m, maskLine + i, 4);
                if (m != wanted) {
                    continue;
                }
            }
            for (int c = 0; c < 4; ++c) {
                if (Channels[c] == 0) {
                    continue;
                }
                out[i + c] = sharpenByte(own[i + c], means[i + c]);
            }
        }
    });
    return true;
}

// ---- Range filters ----

bool TEffects::GatherRanges(Bitmap& bitmap, TChannelSet Channels, TSize CellSize, TRowData& Sums,
                            std::vector<std::int64_t>& Counts, int Slots) {
    // First pass of the cell filters: adds up the bytes and counts the pixels of each range.
    // Vectors of channels that are not selected stay empty, so they must not be indexed. Pixels
    // held back by the mask enter neither the sums nor the counts.
    for (int c = 0; c < 4; ++c) {
        Sums.Sums[c].assign(Channels[c] != 0 ? static_cast<std::size_t>(Slots) : 0, 0);
    }
    Counts.assign(static_cast<std::size_t>(Slots), 0);
    HandlerSwap<TScanRangeEvent> swap(
        OnScanRange, [&Sums, &Counts, Channels, Slots](TPixelRef PixelRef, int&, int&,
                                                       int RangeIndex, TRect, void*, bool&) {
            if (RangeIndex >= Slots) {
                return;
            }
            for (int c = 0; c < 4; ++c) {
                if (Channels[c] != 0) {
                    Sums.Sums[c][static_cast<std::size_t>(RangeIndex)] += *PixelRef[c];
                }
            }
            ++Counts[static_cast<std::size_t>(RangeIndex)];
        });
    // Passing no map makes ScanRange build RangeMap. The callers' second pass hands that map back
    // in, so nothing may change it between the two scans.
    return ScanRange(bitmap, CellSize, nullptr, nullptr, nullptr);
}

bool TEffects::PixelateChannel(Bitmap& bitmap, TSize CellSize, int Channel) {
    return validChannel(Channel) && Pixelate(bitmap, onlyChannel(Channel), CellSize);
}

bool TEffects::Pixelate(Bitmap& bitmap, TChannelSet Channels, TSize CellSize) {
    if (!AnyChannel(Channels) || bitmap.empty() || CellSize.Width < 1 || CellSize.Height < 1) {
        return false;
    }
    // Rounds up so that a partial cell at the edge gets its own range: a width of 10 with cells of
    // 4 gives 3 columns.
    const std::int64_t columns = (bitmap.width() + CellSize.Width - 1) / CellSize.Width;
    const std::int64_t rows = (bitmap.height() + CellSize.Height - 1) / CellSize.Height;
    // One extra slot is reserved when TransparentRange is off. The count is kept in 64 bits until
    // it has been compared with the limit, and only then narrowed to int.
    const std::int64_t slotCount = columns * rows + (TransparentRange ? 0 : 1);
    if (slotCount > MaxRangeSlots) {
        return false;
    }
    const int slots = static_cast<int>(slotCount);
    TPixelateData data;
    data.Channels = Channels;
    data.Pass = 0;
    if (!GatherRanges(bitmap, Channels, CellSize, data.Sums, data.Counts, slots)) {
        return false;
    }
    data.Pass = 1;
    // GatherRanges has already put its own handler away, so the slot is free for the writing pass.
    // All sums are complete by then, and overwriting the picture in place does not disturb the
    // averages.
    HandlerSwap<TScanRangeEvent> swap(
        OnScanRange,
        [slots](TPixelRef PixelRef, int&, int&, int RangeIndex, TRect, void* Data, bool&) {
            const auto* d = static_cast<const TPixelateData*>(Data);
            if (RangeIndex >= slots) {
                return;
            }
            const auto i = static_cast<std::size_t>(RangeIndex);
            for (int c = 0; c < 4; ++c) {
                if (d->Channels[c] != 0) {
                    *PixelRef[c] = static_cast<std::uint8_t>(d->Sums.Sums[c][i] / d->Counts[i]);
                }
            }
        });
    // The same map and mask as in the first pass mean that the same pixels are visited, so each
    // range reached here has a count of at least 1 to divide by.
    return ScanRange(bitmap, CellSize, &data, &RangeMap, nullptr);
}

bool TEffects::RoughBlurChannel(Bitmap& bitmap, TSize CellSize, std::uint8_t Radius, bool RowStep,
                                int Channel) {
    return validChannel(Channel) &&
           RoughBlur(bitmap, onlyChannel(Channel), CellSize, Radius, RowStep);
}

bool TEffects::RoughBlur(Bitmap& bitmap, TChannelSet Channels, TSize CellSize, std::uint8_t Radius,
                         bool RowStep) {
    if (!AnyChannel(Channels) || bitmap.empty() || CellSize.Width < 1 || CellSize.Height < 1) {
        return false;
    }
    TRoughBlurData data;
    data.Channels = Channels;
    data.Columns = (bitmap.width() + CellSize.Width - 1) / CellSize.Width;
    data.Rows = (bitmap.height() + CellSize.Height - 1) / CellSize.Height;
    data.Radius = Radius;
    data.RowStep = RowStep ? 1 : 0;
    const std::int64_t slotCount =
        static_cast<std::int64_t>(data.Columns) * data.Rows + (TransparentRange ? 0 : 1);
    if (slotCount > MaxRangeSlots) {
        return false;
    }
    data.Slots = static_cast<int>(slotCount);
    // The picture is only measured here; the new value of every range is worked out below before
    // the second scan writes a pixel.
    if (!GatherRanges(bitmap, Channels, CellSize, data.Sums, data.Counts, data.Slots)) {
        return false;
    }
    // Every range's new value depends on its index alone: the mean of the averages over
    // the windows j = k - R .. k + R around k = i - R C .. i + R C (step R C or C).
    // Prefix sums over the linear index make each window one subtraction.
    const auto slots = static_cast<std::size_t>(data.Slots);
    std::vector<std::int64_t> validBefore(slots + 1, 0);
    std::array<std::vector<std::int64_t>, 4> averageBefore;
    for (int c = 0; c < 4; ++c) {
        if (Channels[c] != 0) {
            averageBefore[c].assign(slots + 1, 0);
        }
    }
    for (std::size_t k = 0; k < slots; ++k) {
        const bool valid = data.Counts[k] > 0;
        // Both running totals skip empty ranges, so a range without counted pixels neither darkens
        // the mean nor enters the divisor. Entry k + 1 covers the ranges 0 to k.
        validBefore[k + 1] = validBefore[k] + (valid ? 1 : 0);
        for (int c = 0; c < 4; ++c) {
            if (Channels[c] != 0) {
                averageBefore[c][k + 1] =
                    averageBefore[c][k] + (valid ? data.Sums.Sums[c][k] / data.Counts[k] : 0);
            }
        }
    }
    const std::int64_t r = Radius, columns = data.Columns;
    // With a radius of 0 and the row step the step would be 0: the window is the range
    // itself then.
    const std::int64_t step = RowStep ? r * columns : columns;
    std::array<std::vector<std::uint8_t>, 4> result;
    for (int c = 0; c < 4; ++c) {
        if (Channels[c] != 0) {
            result[c].assign(slots, 0);
        }
    }
    for (std::int64_t i = 0; i < static_cast<std::int64_t>(slots); ++i) {
        // An empty range is not visited by the second scan, so its result can stay 0.
        if (data.Counts[static_cast<std::size_t>(i)] == 0) {
            continue;
        }
        std::int64_t valid = 0;
        std::array<std::int64_t, 4> sum{};
        const auto window = [&](std::int64_t k) {
            // The upper end is exclusive, so the window k - r to k + r needs the + 1. Clamping
            // cuts it at the first and last range; a window that lies wholly outside, such as k =
            // -20 with r = 1, becomes 0 to 0 and is skipped.
            const std::int64_t from = std::clamp<std::int64_t>(k - r, 0, data.Slots);
            const std::int64_t to = std::clamp<std::int64_t>(k + r + 1, 0, data.Slots);
            if (to <= from) {
                return;
            }
            valid += validBefore[static_cast<std::size_t>(to)] -
                     validBefore[static_cast<std::size_t>(from)];
            for (int c = 0; c < 4; ++c) {
                if (Channels[c] != 0) {
                    sum[c] += averageBefore[c][static_cast<std::size_t>(to)] -
                              averageBefore[c][static_cast<std::size_t>(from)];
                }
            }
        };
        if (step == 0) {
            window(i);
        } else {
            // The centres always include i itself, since the start lies a whole number of steps
            // before it. Range i has pixels at this point, so valid is at least 1 when it is used
            // as the divisor.
            for (std::int64_t k = i - r * columns; k <= i + r * columns; k += step) {
                window(k);
            }
        }
        for (int c = 0; c < 4; ++c) {
            if (Channels[c] != 0) {
                result[c][static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(sum[c] / valid);
            }
        }
    }
    data.Pass = 1;
    HandlerSwap<TScanRangeEvent> swap(
        OnScanRange, [&result, Channels, slots](TPixelRef PixelRef, int&, int&, int RangeIndex,
                                                TRect, void*, bool&) {
            if (static_cast<std::size_t>(RangeIndex) >= slots) {
                return;
            }
            for (int c = 0; c < 4; ++c) {
                if (Channels[c] != 0) {
                    *PixelRef[c] = result[c][static_cast<std::size_t>(RangeIndex)];
                }
            }
        });
    return ScanRange(bitmap, CellSize, &data, &RangeMap, nullptr);
}

// ---- Channel pictures ----

bool TEffects::SplitChannel(Bitmap& source, ChannelPicture& picture, int Channel) {
    if (!validChannel(Channel)) {
        return false;
    }
    std::array<ChannelPicture*, 4> pictures{};
    // Null entries mark channels to skip, so the other three channels are simply not extracted.
    pictures[static_cast<std::size_t>(Channel)] = &picture;
    return SplitChannels(source, pictures);
}

bool TEffects::SplitChannels(Bitmap& source, std::array<ChannelPicture*, 4> Pictures) {
    if (source.empty()) {
        return false;
    }
    // All sizes are set before the scan, because the bands write into the pictures side by side
    // and must not meet a resize.
    for (ChannelPicture* p : Pictures) {
        if (p != nullptr) {
            p->setSize(source.width(), source.height());
        }
    }
    const auto kernel = [&Pictures](const std::uint8_t* p, int x, int y) {
        for (int c = 0; c < 4; ++c) {
            if (Pictures[c] != nullptr) {
                // Each pixel writes its own byte, so the order of the rows does not matter.
                // Positions held back by the mask are not written and keep what setSize left
                // there.
                Pictures[c]->row(y)[x] = p[c];
            }
        }
    };
    HandlerSwap<TScanEvent> swap(
        OnScan, [&kernel](TPixelRef PixelRef, int& HorzIndex, int& VertIndex, void*, bool&) {
            kernel(PixelRef[0], HorzIndex / 4, VertIndex);
        });
    const Bitmap* mask = PrepareScan(source, nullptr);
    ScanInline(source, mask, kernel, true);
    return true;
}

bool TEffects::MergeChannel(const ChannelPicture& picture, Bitmap& target, int Channel) {
    if (!validChannel(Channel)) {
        return false;
    }
    std::array<const ChannelPicture*, 4> pictures{};
    pictures[static_cast<std::size_t>(Channel)] = &picture;
    return MergeChannels(pictures, target);
}

bool TEffects::MergeChannels(std::array<const ChannelPicture*, 4> Pictures, Bitmap& target) {
    // -1 means that no picture has been seen yet. If all entries are null it survives to the test
    // below and the call returns false.
    int width = -1, height = -1;
    for (const ChannelPicture* p : Pictures) {
        if (p != nullptr) {
            // The result covers the area common to all given pictures: 100 x 80 and 90 x 100 give
            // 90 x 80. That keeps every read in the kernel inside its picture.
            width = width < 0 ? p->width() : std::min(width, p->width());
            height = height < 0 ? p->height() : std::min(height, p->height());
        }
    }
    if (width <= 0 || height <= 0) {
        return false;
    }
    // Channels without a picture keep what the resized target holds.
    pictureops::resizeKeeping(target, width, height);
    const auto kernel = [&Pictures](std::uint8_t* p, int x, int y) {
        for (int c = 0; c < 4; ++c) {
            if (Pictures[c] != nullptr) {
                p[c] = Pictures[c]->at(x, y);
            }
        }
    };
    HandlerSwap<TScanEvent> swap(
        OnScan, [&kernel](TPixelRef PixelRef, int& HorzIndex, int& VertIndex, void*, bool&) {
            kernel(PixelRef[0], HorzIndex / 4, VertIndex);
        });
    // The mask is chosen after the resize, so that it is matched to the target's final size.
    const Bitmap* mask = PrepareScan(target, nullptr);
    ScanInline(target, mask, kernel, true);
    return true;
}

} // namespace tavelin
