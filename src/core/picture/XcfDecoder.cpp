/*
 * Merges the layers of a GIMP XCF file into one bitmap over white. The header comes first, because
 * its version fixes how wide the later file offsets are; after it come the image properties, the
 * lists of layer and channel offsets, and the layers themselves from the bottom up. Reading
 * gathers the layers to draw together with the names of features that cannot be drawn, and drawing
 * starts only if no such name was gathered. A layer keeps just the position of its tile table, so
 * its pixels are unpacked tile by tile while the picture is drawn in horizontal bands.
 */
#include "picture/XcfDecoder.h"

#include "i18n/Translate.h"

#include "picture/WhiteBackground.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace tavelin {

namespace {

// Side of a full tile and also the height of a drawing band. Tiles on a layer's right and bottom
// edges are cut to what is left of the layer.
constexpr int tileSide = 64;
constexpr std::uint32_t newestVersion = 12; // GIMP 2.10 writes up to this

// Numbers of the properties that change how the picture is read or drawn. Others are stepped over
// by their stored length.
enum Property : std::uint32_t {
    propEnd = 0,
    propColormap = 1,
    propSelection = 4,
    propFloatingSelection = 5,
    propOpacity = 6,
    propMode = 7,
    propVisible = 8,
    propApplyMask = 11,
    propShowMask = 13,
    propOffsets = 15,
    propCompression = 17,
    propGroupItem = 29,
    propItemPath = 30,
    propFloatOpacity = 33,
    propCompositeMode = 35,
    propCompositeSpace = 36,
};

// readHeader() turns away larger values, so readTile() can treat whatever is not 0 or 1 as zlib.
enum Compression : std::uint8_t { noCompression = 0, rleCompression = 1, zlibCompression = 2 };

// Both normal modes are drawn. They differ in where they blend when the layer names no space: the
// legacy one on sRGB values, the newer one in linear light.
constexpr std::uint32_t modeNormalLegacy = 0;
constexpr std::uint32_t modeNormal = 28;
// Only positive space and composite numbers are an explicit choice; zero and negative ones leave
// it to the layer mode.
constexpr std::int32_t spaceLinear = 1;
constexpr std::int32_t spacePerceptual = 2;
constexpr std::int32_t compositeUnion = 1;

// The layer modes by their number in the file, as the picture's author chose them.
constexpr std::array<const char*, 62> modeNames = {
    TAVELIN_TR_NOOP("zwykły (dawny)"),
    TAVELIN_TR_NOOP("rozpuszczanie"),
    TAVELIN_TR_NOOP("za (dawny)"),
    TAVELIN_TR_NOOP("mnożenie (dawny)"),
    TAVELIN_TR_NOOP("ekran (dawny)"),
    TAVELIN_TR_NOOP("nakładka (dawny)"),
    TAVELIN_TR_NOOP("różnica (dawny)"),
    TAVELIN_TR_NOOP("dodawanie (dawny)"),
    TAVELIN_TR_NOOP("odejmowanie (dawny)"),
    TAVELIN_TR_NOOP("tylko ciemniejsze (dawny)"),
    TAVELIN_TR_NOOP("tylko jaśniejsze (dawny)"),
    TAVELIN_TR_NOOP("odcień HSV (dawny)"),
    TAVELIN_TR_NOOP("nasycenie HSV (dawny)"),
    TAVELIN_TR_NOOP("kolor HSL (dawny)"),
    TAVELIN_TR_NOOP("wartość HSV (dawny)"),
    TAVELIN_TR_NOOP("dzielenie (dawny)"),
    TAVELIN_TR_NOOP("rozjaśnianie (dawny)"),
    TAVELIN_TR_NOOP("wypalanie (dawny)"),
    TAVELIN_TR_NOOP("ostre światło (dawny)"),
    TAVELIN_TR_NOOP("łagodne światło (dawny)"),
    TAVELIN_TR_NOOP("wydobycie ziarna (dawny)"),
    TAVELIN_TR_NOOP("łączenie ziarna (dawny)"),
    TAVELIN_TR_NOOP("usuwanie koloru (dawny)"),
    TAVELIN_TR_NOOP("nakładka"),
    TAVELIN_TR_NOOP("odcień LCh"),
    TAVELIN_TR_NOOP("nasycenie LCh"),
    TAVELIN_TR_NOOP("kolor LCh"),
    TAVELIN_TR_NOOP("jasność LCh"),
    TAVELIN_TR_NOOP("zwykły"),
    TAVELIN_TR_NOOP("za"),
    TAVELIN_TR_NOOP("mnożenie"),
    TAVELIN_TR_NOOP("ekran"),
    TAVELIN_TR_NOOP("różnica"),
    TAVELIN_TR_NOOP("dodawanie"),
    TAVELIN_TR_NOOP("odejmowanie"),
    TAVELIN_TR_NOOP("tylko ciemniejsze"),
    TAVELIN_TR_NOOP("tylko jaśniejsze"),
    TAVELIN_TR_NOOP("odcień HSV"),
    TAVELIN_TR_NOOP("nasycenie HSV"),
    TAVELIN_TR_NOOP("kolor HSL"),
    TAVELIN_TR_NOOP("wartość HSV"),
    TAVELIN_TR_NOOP("dzielenie"),
    TAVELIN_TR_NOOP("rozjaśnianie"),
    TAVELIN_TR_NOOP("wypalanie"),
    TAVELIN_TR_NOOP("ostre światło"),
    TAVELIN_TR_NOOP("łagodne światło"),
    TAVELIN_TR_NOOP("wydobycie ziarna"),
    TAVELIN_TR_NOOP("łączenie ziarna"),
    TAVELIN_TR_NOOP("żywe światło"),
    TAVELIN_TR_NOOP("punktowe światło"),
    TAVELIN_TR_NOOP("liniowe światło"),
    TAVELIN_TR_NOOP("twarde mieszanie"),
    TAVELIN_TR_NOOP("wykluczenie"),
    TAVELIN_TR_NOOP("liniowe wypalanie"),
    TAVELIN_TR_NOOP("tylko ciemniejsza luminancja"),
    TAVELIN_TR_NOOP("tylko jaśniejsza luminancja"),
    TAVELIN_TR_NOOP("luminancja"),
    TAVELIN_TR_NOOP("usuwanie koloru"),
    TAVELIN_TR_NOOP("wymazywanie"),
    TAVELIN_TR_NOOP("scalanie"),
    TAVELIN_TR_NOOP("rozdzielanie"),
    TAVELIN_TR_NOOP("przejście"),
};

// The position in modeNames is the mode number, so entries must keep their order. Mode 30 gives
// the plain multiply name; 62 and above are shown as a number.
std::string modeName(std::uint32_t mode) {
    return mode < modeNames.size() ? std::string(Tr(modeNames[mode]))
                                   : Format(Tr("nr %1"), std::to_string(mode));
}

// A precision other than 8-bit gamma integer, in words.
std::string precisionName(std::uint32_t version, std::uint32_t precision) {
    // By bits: integer or floating point, with gamma or linear.
    const auto name = [](const char* bits, bool floating, bool gamma) {
        const char* pattern = floating ? (gamma ? Tr("%1-bitowej zmiennoprzecinkowej z gammą")
                                                : Tr("%1-bitowej zmiennoprzecinkowej liniowej"))
                                       : (gamma ? Tr("%1-bitowej całkowitej z gammą")
                                                : Tr("%1-bitowej całkowitej liniowej"));
        return Format(pattern, bits);
    };
    // Version 4 numbers its precisions 0 to 4, while later versions use hundreds for the sample
    // type plus 50 for gamma, so the same number must be read by version.
    if (version == 4) {
        switch (precision) {
        case 0:
            return name("8", false, true);
        case 1:
            return name("16", false, true);
        case 2:
            return name("32", false, false);
        case 3:
            return name("16", true, false);
        case 4:
            return name("32", true, false);
        default:
            return Format(Tr("nr %1"), std::to_string(precision));
        }
    }
    // For example, 150 is 8-bit integer with gamma, and 650 gives kind 6, a 32-bit floating point
    // sample with gamma. Kind 4 has no entry and ends as a bare number.
    const std::uint32_t kind = precision / 100;
    const char* bits = kind == 1                ? "8"
                       : kind == 2 || kind == 5 ? "16"
                       : kind == 3 || kind == 6 ? "32"
                       : kind == 7              ? "64"
                                                : nullptr;
    if (bits == nullptr || (precision % 100 != 0 && precision % 100 != 50)) {
        return Format(Tr("nr %1"), std::to_string(precision));
    }
    return name(bits, kind >= 5, precision % 100 == 50);
}

// Each byte is widened before the shift, since a byte promoted to int could overflow when moved up
// by 24 bits.
std::uint32_t big32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

// Reads anywhere in the file; every read is checked against its end.
class Reader {
public:
    Reader(const DecodeContext& input, bool widePointers)
        : input_(&input), widePointers_(widePointers) {}
    // The very end of the file is a valid position; the next read of at least one byte then fails.
    // Keeping position_ within the size is what stops left() from wrapping round.
    void seek(std::uint64_t offset) {
        if (offset > input_->size()) {
            input_->damaged();
        }
        position_ = static_cast<std::size_t>(offset);
    }
    std::size_t position() const { return position_; }
    std::size_t left() const { return input_->size() - position_; }
    // Returns a pointer into the input itself and moves past the bytes, so it stays usable only as
    // long as the input does. The count is compared as 64 bits before it is narrowed.
    const std::uint8_t* take(std::uint64_t bytes) {
        if (bytes > left()) {
            input_->damaged();
        }
        const std::uint8_t* p = input_->data() + position_;
        position_ += static_cast<std::size_t>(bytes);
        return p;
    }
    std::uint32_t u32() { return big32(take(4)); }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    // A file offset: 64 bits from version 11 on, 32 before; never beyond the file.
    std::uint64_t pointer() {
        // The high half is stored first. Both halves are joined before the range check, so a large
        // 64-bit offset cannot be mistaken for a small one.
        std::uint64_t value = u32();
        if (widePointers_) {
            value = value << 32 | u32();
        }
        if (value > input_->size()) {
            input_->damaged();
        }
        return value;
    }
    unsigned pointerSize() const { return widePointers_ ? 8 : 4; }
    void skipString() { take(u32()); }
    // The stored length includes the closing zero, which is dropped if present. A length of 0
    // gives an empty string.
    std::string string() {
        const std::uint32_t length = u32();
        const std::uint8_t* p = take(length);
        std::string text(reinterpret_cast<const char*>(p), length);
        if (!text.empty() && text.back() == '\0') {
            text.pop_back();
        }
        return text;
    }

private:
    // A pointer, not a reference, so that a Reader can be assigned: Decoder replaces its reader
    // once it knows the version.
    const DecodeContext* input_;
    bool widePointers_;
    std::size_t position_ = 0;
};

// Calls take(type, payload, length) for each property up to the list's end.
template <typename Take> void walkProperties(Reader& in, Take take) {
    // Each turn consumes at least eight bytes, so a list without an end marker stops at the end of
    // the file as damaged.
    for (;;) {
        const std::uint32_t type = in.u32();
        const std::uint32_t length = in.u32();
        if (type == propEnd) {
            return;
        }
        // The whole payload is taken before the handler runs, so the reader stands at the next
        // property whatever the handler uses. Handlers must check the length themselves.
        take(type, in.take(length), length);
    }
}

// A payload's 32-bit field, or fallback when the payload is too short for it.
std::uint32_t field(const std::uint8_t* p, std::uint32_t length, std::uint32_t index,
                    std::uint32_t fallback) {
    // Index 1 needs eight bytes: an offsets property of only four bytes gives a left position and
    // the fallback for the top.
    return length >= (index + 1) * 4 ? big32(p + index * 4) : fallback;
}

// The sRGB curve is a straight line near black and a power above it; linearToSrgb() is its
// inverse. Both work on 0 to 1.
float srgbToLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float linearToSrgb(float c) {
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

// 8-bit sRGB levels in linear light, and the linear values halfway between neighbouring
// levels, which round a linear value back to its nearest level.
struct Levels {
    std::array<float, 256> linear{};
    std::array<float, 255> halfway{};
    Levels() {
        for (int i = 0; i < 256; ++i) {
            linear[i] = srgbToLinear(static_cast<float>(i) / 255.0f);
        }
        for (int i = 0; i < 255; ++i) {
            // Entry i separates levels i and i + 1. The midpoint is taken on the sRGB scale and
            // then made linear, so rounding matches rounding the sRGB value itself.
            halfway[i] = srgbToLinear((static_cast<float>(i) + 0.5f) / 255.0f);
        }
    }
    // The count of midpoints not above the value is the level: below the first gives 0, past all
    // 255 gives 255. Values outside 0 to 1 therefore end at the nearest limit, and no power has to
    // be computed per pixel.
    std::uint8_t level(float value) const {
        return static_cast<std::uint8_t>(std::upper_bound(halfway.begin(), halfway.end(), value) -
                                         halfway.begin());
    }
};

// Built on the first call and only read afterwards, so all decodes share one table.
const Levels& levels() {
    static const Levels table;
    return table;
}

// Rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128. The clamp keeps the cast within a byte.
std::uint8_t toByte(float value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// A visible layer as it is drawn.
struct Layer {
    std::string name;
    // Position of the layer's corner on the canvas; it may be negative or beyond the canvas. The
    // 64-bit type keeps sums of position and size from overflowing.
    std::int64_t left = 0;
    std::int64_t top = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint32_t type = 0; // 0 RGB, 1 RGBA, 2 grey, 3 grey with alpha, 4 indexed, 5 with alpha
    unsigned bytes = 0;     // per pixel in the tiles
    // From 0 to 1, multiplied into every pixel's alpha when the layer is merged.
    float opacity = 1.0f;
    bool linear = true;      // merged in linear light, else on the sRGB values
    std::uint64_t tiles = 0; // the level's table of tile offsets
};

class Decoder {
public:
    // The reader starts with 32-bit offsets only to read the signature; readHeader() replaces it
    // once the version is known.
    explicit Decoder(const DecodeContext& input) : input_(input), in_(input, false) {}

    // Reads everything but the tiles, then either fails with one message naming all the features
    // gathered, or draws. draw() relies on this order, as it has no handling for groups, masks or
    // other modes.
    Bitmap decode() {
        readHeader();
        if (!modes_.empty()) {
            unsupported_.insert(unsupported_.begin(),
                                Format(Tr("trybów warstw innych niż zwykły (%1)"), modes_));
        }
        if (!unsupported_.empty()) {
            std::string list;
            for (const std::string& what : unsupported_) {
                list += (list.empty() ? "" : ", ") + what;
            }
            input_.fail(Format(Tr("plik XCF używa %1, których program nie rysuje"), list));
        }
        return draw();
    }

private:
    // Notes a feature without stopping, so the final message can name several. One used by many
    // layers is listed once.
    void refuse(const std::string& what) {
        if (std::find(unsupported_.begin(), unsupported_.end(), what) == unsupported_.end()) {
            unsupported_.push_back(what);
        }
    }

    void readHeader() {
        // Nine bytes of signature, four of version and a zero. The version is the word file for
        // version 0 or v with three digits, so v011 gives 11.
        const std::uint8_t* magic = in_.take(14);
        if (std::memcmp(magic, "gimp xcf ", 9) != 0 || magic[13] != '\0') {
            input_.damaged();
        }
        if (std::memcmp(magic + 9, "file", 4) == 0) {
            version_ = 0;
        } else if (magic[9] == 'v' && std::all_of(magic + 10, magic + 13, [](std::uint8_t c) {
                       return c >= '0' && c <= '9';
                   })) {
            version_ = static_cast<std::uint32_t>((magic[10] - '0') * 100 + (magic[11] - '0') * 10 +
                                                  (magic[12] - '0'));
        } else {
            input_.damaged();
        }
        if (version_ > newestVersion) {
            input_.unsupportedVariant(Format(Tr("XCF w wersji %1"), std::to_string(version_)));
        }
        // A new reader starts at position 0, hence the seek back past the 14 bytes already read.
        in_ = Reader(input_, version_ >= 11);
        in_.seek(14);
        width_ = in_.u32();
        height_ = in_.u32();
        baseType_ = in_.u32();
        // Checked before the sizes are used for anything, since they come straight from the file.
        input_.checkSize(width_, height_);
        if (baseType_ > 2) {
            input_.damaged();
        }
        if (version_ >= 4) {
            const std::uint32_t precision = in_.u32();
            // 8-bit integer with gamma is 0 in version 4 and 150 later. Below version 4 the field
            // does not exist and must not be read, or what follows would be taken from the wrong
            // place.
            const bool gamma8 = version_ == 4 ? precision == 0 : precision == 150;
            if (!gamma8) {
                input_.fail(Format(Tr("plik XCF używa kolorów o precyzji %1, których program nie "
                                      "rysuje (rysuje 8-bitowe całkowite z gammą)"),
                                   precisionName(version_, precision)));
            }
        }
        walkProperties(in_, [&](std::uint32_t type, const std::uint8_t* p, std::uint32_t length) {
            if (type == propCompression) {
                if (length < 1) {
                    input_.damaged();
                }
                compression_ = p[0];
            } else if (type == propColormap && length >= 4) {
                const std::uint32_t count = big32(p);
                // At most 256 colours fit the 768 bytes of colourMap_, and a full map needs a
                // payload of 4 + 768 bytes. Version 0 skips the length test because it copies
                // nothing.
                if (count > 256 || (version_ > 0 && length - 4 < count * 3)) {
                    input_.damaged();
                }
                colours_ = version_ > 0 ? count : 0; // version 0 saved no usable colour map
                std::memcpy(colourMap_.data(), p + 4, colours_ * 3);
            }
        });
        // Must come after the walk, which may have set any byte value, and before a tile is
        // unpacked.
        if (compression_ > zlibCompression) {
            input_.unsupportedVariant(compression_ == 3 ? Tr("XCF z kompresją fraktalną")
                                                        : Tr("XCF z nieznaną kompresją"));
        }
        // Both lists are read to their closing zero before a layer is opened, because readLayer()
        // and readChannel() move the shared reader elsewhere.
        std::vector<std::uint64_t> layers;
        for (std::uint64_t at = in_.pointer(); at != 0; at = in_.pointer()) {
            layers.push_back(at);
        }
        std::vector<std::uint64_t> channels;
        for (std::uint64_t at = in_.pointer(); at != 0; at = in_.pointer()) {
            channels.push_back(at);
        }
        // The list runs from the top layer down; drawing goes bottom up.
        for (auto at = layers.rbegin(); at != layers.rend(); ++at) {
            readLayer(*at);
        }
        for (const std::uint64_t at : channels) {
            readChannel(at);
        }
    }

    // Reads one layer and appends it to layers_ if it has something to draw. The order of the
    // checks matters: features are refused only for layers that count, and the tile table is
    // looked up only after size and type have passed.
    void readLayer(std::uint64_t at) {
        in_.seek(at);
        Layer layer;
        layer.width = in_.u32();
        layer.height = in_.u32();
        layer.type = in_.u32();
        layer.name = in_.string();
        if (layer.type > 5) {
            input_.damaged();
        }
        // These values hold when the file leaves a property out: a visible, ungrouped layer whose
        // mask, if it has one, is applied.
        bool visible = true;
        bool group = false;
        bool floating = false;
        bool applyMask = true;
        bool showMask = false;
        std::uint32_t mode = modeNormal;
        std::int32_t space = 0;
        std::int32_t composite = 0;
        walkProperties(in_, [&](std::uint32_t type, const std::uint8_t* p, std::uint32_t length) {
            switch (type) {
            case propVisible:
                visible = field(p, length, 0, 1) != 0;
                break;
            case propOpacity:
                // 255 gives 1.0, and larger values are cut to 255. If the floating point opacity
                // is stored as well, the later of the two in the file wins.
                layer.opacity =
                    static_cast<float>(std::min<std::uint32_t>(field(p, length, 0, 255), 255)) /
                    255.0f;
                break;
            case propFloatOpacity:
                if (length >= 4) {
                    const std::uint32_t bits = big32(p);
                    float value = 1.0f;
                    std::memcpy(&value, &bits, 4);
                    // A value that is not a number would pass through clamp unchanged and spoil
                    // every blended pixel, so it counts as opaque.
                    layer.opacity = std::isnan(value) ? 1.0f : std::clamp(value, 0.0f, 1.0f);
                }
                break;
            case propMode:
                mode = field(p, length, 0, modeNormal);
                break;
            case propOffsets:
                // Stored as 32 bits in two's complement: 0xFFFFFFF6 is a layer starting 10 pixels
                // left of the canvas.
                layer.left = static_cast<std::int32_t>(field(p, length, 0, 0));
                layer.top = static_cast<std::int32_t>(field(p, length, 1, 0));
                break;
            case propApplyMask:
                applyMask = field(p, length, 0, 1) != 0;
                break;
            case propShowMask:
                showMask = field(p, length, 0, 0) != 0;
                break;
            case propGroupItem:
            case propItemPath:
                group = true;
                break;
            case propFloatingSelection:
                floating = true;
                break;
            case propCompositeSpace:
                space = static_cast<std::int32_t>(field(p, length, 0, 0));
                break;
            case propCompositeMode:
                composite = static_cast<std::int32_t>(field(p, length, 0, 0));
                break;
            default:
                break;
            }
        });
        // The two offsets follow the property list directly, so they are read before
        // readHierarchy() moves the reader.
        const std::uint64_t hierarchy = in_.pointer();
        const std::uint64_t mask = in_.pointer();
        // Comes before the visibility test, so even a hidden group is refused. An item path counts
        // too, as it places a layer inside a group.
        if (group) {
            refuse(Tr("grup warstw"));
            return;
        }
        // A hidden layer does not affect the picture, so its mode, mask and other features are not
        // held against the file.
        if (!visible) {
            return;
        }
        if (floating) {
            refuse(Tr("pływających zaznaczeń"));
        }
        // A mask that is neither applied nor shown changes nothing, and the layer is drawn as if
        // it had none.
        if (mask != 0 && (applyMask || showMask)) {
            refuse(Tr("masek warstw"));
        }
        if (mode != modeNormal && mode != modeNormalLegacy) {
            // Gathers each such layer with its mode in one string, which decode() later puts at
            // the head of the list.
            modes_ +=
                (modes_.empty() ? "" : "; ") + Format(Tr("„%1”: %2"), layer.name, modeName(mode));
        }
        if (composite > 0 && composite != compositeUnion) {
            refuse(Tr("łączenia warstw innego niż suma"));
        }
        if (space > 0 && space != spaceLinear && space != spacePerceptual) {
            refuse(Tr("łączenia warstw w przestrzeni LCh"));
        }
        // An explicit space decides; otherwise mode 28 merges in linear light and mode 0 on the
        // sRGB values. Other modes have been noted for refusal by now.
        layer.linear = space > 0 ? space == spaceLinear : mode == modeNormal;
        // Nothing would be drawn, so the tiles of a fully transparent layer are not even looked
        // up.
        if (layer.opacity <= 0.0f) {
            return;
        }
        input_.checkSize(layer.width, layer.height);
        // An indexed layer without a colour map cannot be drawn; this also covers version 0, where
        // the map is left empty.
        if ((layer.type >= 4) && colours_ == 0) {
            input_.damaged();
        }
        readHierarchy(layer, hierarchy);
        // Parts beside the canvas are never drawn.
        if (layer.left >= width_ || layer.top >= height_ || layer.left + layer.width <= 0 ||
            layer.top + layer.height <= 0) {
            return;
        }
        layers_.push_back(std::move(layer));
    }

    // Follows the hierarchy to its first level, whose size must equal the layer's, and remembers
    // where that level's tile offsets begin.
    void readHierarchy(Layer& layer, std::uint64_t at) {
        // Indexed by layer type, which readLayer() has limited to 0 to 5. expand() relies on these
        // widths to find the alpha byte.
        static constexpr unsigned bytesOfType[] = {3, 4, 1, 2, 1, 2};
        in_.seek(at);
        const std::uint32_t width = in_.u32();
        const std::uint32_t height = in_.u32();
        layer.bytes = in_.u32();
        if (width != layer.width || height != layer.height ||
            layer.bytes != bytesOfType[layer.type]) {
            input_.damaged();
        }
        in_.seek(in_.pointer());
        if (in_.u32() != width || in_.u32() != height) {
            input_.damaged();
        }
        layer.tiles = in_.position();
        // Every tile's offset and the end of the list must be in the file.
        const std::uint64_t count = tileCount(layer);
        // The extra one is the closing zero. A layer of 100 by 70 has 2 * 2 = 4 tiles and so needs
        // 5 offsets, 20 bytes or 40 with wide ones; readTile() reads the offset after its own even
        // for the last tile.
        if ((count + 1) * in_.pointerSize() > in_.left()) {
            input_.damaged();
        }
    }

    // Rounds up in both directions: a width of 100 gives (100 + 63) / 64 = 2 columns.
    static std::uint64_t tileCount(const Layer& layer) {
        return static_cast<std::uint64_t>((layer.width + tileSide - 1) / tileSide) *
               static_cast<std::uint64_t>((layer.height + tileSide - 1) / tileSide);
    }

    // The selection is never shown; other channels that are visible tint the picture.
    void readChannel(std::uint64_t at) {
        in_.seek(at);
        // Width and height are passed over, since the channel's pixels are not drawn.
        in_.u32();
        in_.u32();
        in_.skipString();
        bool visible = false;
        bool selection = false;
        walkProperties(in_, [&](std::uint32_t type, const std::uint8_t* p, std::uint32_t length) {
            if (type == propVisible) {
                // Unlike a layer, a channel without this property, or with too short a payload,
                // counts as hidden.
                visible = field(p, length, 0, 0) != 0;
            } else if (type == propSelection) {
                selection = true;
            }
        });
        if (visible && !selection) {
            refuse(Tr("widocznych kanałów"));
        }
    }

    // One tile's bytes as stored, pixel after pixel, into raw.
    void readTile(const Layer& layer, std::uint64_t index, std::size_t pixels,
                  std::vector<std::uint8_t>& raw) {
        in_.seek(layer.tiles + index * in_.pointerSize());
        const std::uint64_t start = in_.pointer();
        const std::uint64_t next = in_.pointer();
        // A zero is the mark that closes the list, so it cannot stand for a tile here.
        if (start == 0) {
            input_.damaged();
        }
        // A tile ends where the next begins; the last one at the end of the file at most.
        const std::uint64_t end = next > start ? next : input_.size();
        const std::uint8_t* p = input_.data() + start;
        // Cannot go below zero: either next lies past start, or the end is the file size, which
        // pointer() never lets start exceed.
        const std::size_t available = static_cast<std::size_t>(end - start);
        const std::size_t bytes = pixels * layer.bytes;
        // The buffer is reused from tile to tile, and edge tiles need fewer bytes than full ones.
        raw.resize(bytes);
        switch (compression_) {
        case noCompression:
            if (available < bytes) {
                input_.damaged();
            }
            std::memcpy(raw.data(), p, bytes);
            break;
        case rleCompression:
            unpackRuns(p, available, layer.bytes, pixels, raw.data());
            break;
        default: {
            // On entry produced is the room in the buffer, on return the bytes written, so a
            // stream that is too short or too long is damaged. Input left over is accepted, as the
            // last tile's range may run on to the end of the file.
            uLongf produced = bytes;
            uLong consumed = available;
            if (uncompress2(raw.data(), &produced, p, &consumed) != Z_OK || produced != bytes) {
                input_.damaged();
            }
        }
        }
    }

    // Each channel of the tile on its own: runs of one byte and runs of bytes copied.
    void unpackRuns(const std::uint8_t* p, std::size_t size, unsigned channels, std::size_t pixels,
                    std::uint8_t* out) {
        // Runs on through all the channels: each one's packed bytes start right where the previous
        // one's stop.
        std::size_t i = 0;
        for (unsigned c = 0; c < channels; ++c) {
            std::size_t done = 0;
            while (done < pixels) {
                if (i >= size) {
                    input_.damaged();
                }
                const unsigned head = p[i++];
                std::size_t count = 0;
                bool repeat = false;
                // Heads 0 to 126 repeat the next byte head + 1 times, so 4 means five pixels. 127
                // repeats and 128 copies with a 16-bit count that follows. 129 to 255 copy 256 -
                // head bytes, so 253 copies three.
                if (head <= 126) {
                    count = head + 1;
                    repeat = true;
                } else if (head == 127 || head == 128) {
                    if (size - i < 2) {
                        input_.damaged();
                    }
                    // A count of 0 adds no pixel but has consumed input, so the loop still comes
                    // to an end.
                    count = static_cast<std::size_t>(p[i]) << 8 | p[i + 1];
                    i += 2;
                    repeat = head == 127;
                } else {
                    count = 256 - head;
                }
                // A run may not go on into the next channel; this check also keeps the writes
                // below inside the tile.
                if (count > pixels - done) {
                    input_.damaged();
                }
                if (repeat) {
                    if (i >= size) {
                        input_.damaged();
                    }
                    const std::uint8_t value = p[i++];
                    for (std::size_t k = 0; k < count; ++k) {
                        // Channels are packed one after another but stored pixel by pixel: with 3
                        // channels, pixel 2 of channel 1 goes to byte 2 * 3 + 1 = 7.
                        out[(done + k) * channels + c] = value;
                    }
                } else {
                    if (size - i < count) {
                        input_.damaged();
                    }
                    for (std::size_t k = 0; k < count; ++k) {
                        out[(done + k) * channels + c] = p[i + k];
                    }
                    i += count;
                }
                done += count;
            }
        }
    }

    // Stored pixels as red, green, blue and alpha.
    void expand(const Layer& layer, const std::uint8_t* raw, std::size_t pixels,
                std::uint8_t* rgba) const {
        // Types with an odd number carry alpha as their last byte; the even ones come out opaque.
        for (std::size_t k = 0; k < pixels; ++k, raw += layer.bytes, rgba += 4) {
            switch (layer.type) {
            case 0:
            case 1:
                rgba[0] = raw[0];
                rgba[1] = raw[1];
                rgba[2] = raw[2];
                rgba[3] = layer.type == 1 ? raw[3] : 255;
                break;
            case 2:
            case 3:
                rgba[0] = rgba[1] = rgba[2] = raw[0];
                rgba[3] = layer.type == 3 ? raw[1] : 255;
                break;
            default: {
                // An index past the colour map is black.
                const unsigned index = raw[0];
                // The highest index, 255, gives offset 765, still inside the 768 bytes, so forming
                // the pointer before the test is harmless.
                const std::uint8_t* colour = colourMap_.data() + index * 3;
                const bool known = index < colours_;
                rgba[0] = known ? colour[0] : 0;
                rgba[1] = known ? colour[1] : 0;
                rgba[2] = known ? colour[2] : 0;
                rgba[3] = layer.type == 5 ? raw[1] : 255;
            }
            }
        }
    }

    // The layers merged in bands of tile height, each band in linear light with straight
    // alpha, as GIMP's normal mode merges them; then over white.
    Bitmap draw() {
        // An upper estimate of the pixels to unpack, stopped before any picture memory is taken.
        // It is doubled because a tile that straddles two bands is unpacked for both: one covering
        // canvas rows 10 to 73 is needed by rows 0 to 63 and by 64 to 127.
        std::uint64_t work = 0;
        for (const Layer& layer : layers_) {
            work += tileCount(layer) * tileSide * tileSide * 2;
        }
        if (work > input_.limits().maxDrawPixels) {
            input_.fail("plik XCF jest zbyt złożony");
        }
        Bitmap out = input_.allocate(width_, height_);
        const Levels& table = levels();
        const auto w = static_cast<std::size_t>(width_);
        // One band of red, green, blue and alpha. Colours are kept in linear light and not
        // multiplied by alpha, whichever space a layer merges in.
        std::vector<float> band(w * tileSide * 4);
        std::vector<std::uint8_t> raw;
        std::vector<std::uint8_t> rgba(tileSide * tileSide * 4);
        for (std::int64_t y0 = 0; y0 < height_; y0 += tileSide) {
            const std::int64_t y1 = std::min<std::int64_t>(y0 + tileSide, height_);
            // Every band starts transparent, so no pixel of the band before shows through.
            std::fill(band.begin(), band.end(), 0.0f);
            // The vector was filled bottom layer first, and each layer must be merged over those
            // already in the band.
            for (const Layer& layer : layers_) {
                // The part shared by the layer, the canvas and this band. From here on all
                // differences to the layer's corner are non-negative, so the divisions below round
                // down as needed.
                const std::int64_t top = std::max(y0, layer.top);
                const std::int64_t bottom = std::min(y1, layer.top + layer.height);
                const std::int64_t left = std::max<std::int64_t>(0, layer.left);
                const std::int64_t right = std::min<std::int64_t>(width_, layer.left + layer.width);
                if (top >= bottom || left >= right) {
                    continue;
                }
                const std::int64_t columns = (layer.width + tileSide - 1) / tileSide;
                // For a layer starting at row 10 and 200 high, the band 64 to 127 touches tile
                // rows (64 - 10) / 64 = 0 to (127 - 10) / 64 = 1.
                for (std::int64_t row = (top - layer.top) / tileSide;
                     row <= (bottom - 1 - layer.top) / tileSide; ++row) {
                    for (std::int64_t column = (left - layer.left) / tileSide;
                         column <= (right - 1 - layer.left) / tileSide; ++column) {
                        const std::int64_t tileLeft = layer.left + column * tileSide;
                        const std::int64_t tileTop = layer.top + row * tileSide;
                        // The second column of a layer 100 wide is 36 pixels wide. Its rows are
                        // stored 36 pixels apart, not 64, which the source offset below depends
                        // on.
                        const std::int64_t tileWidth =
                            std::min<std::int64_t>(tileSide, layer.width - column * tileSide);
                        const std::int64_t tileHeight =
                            std::min<std::int64_t>(tileSide, layer.height - row * tileSide);
                        const auto pixels = static_cast<std::size_t>(tileWidth * tileHeight);
                        // Tiles are numbered along each row, then down, over the whole layer and
                        // not just its visible part.
                        readTile(layer, static_cast<std::uint64_t>(row * columns + column), pixels,
                                 raw);
                        expand(layer, raw.data(), pixels, rgba.data());
                        for (std::int64_t y = std::max(top, tileTop);
                             y < std::min(bottom, tileTop + tileHeight); ++y) {
                            const std::int64_t x0 = std::max(left, tileLeft);
                            const std::int64_t x1 = std::min(right, tileLeft + tileWidth);
                            const std::uint8_t* source =
                                rgba.data() + ((y - tileTop) * tileWidth + (x0 - tileLeft)) * 4;
                            float* target = band.data() + ((y - y0) * width_ + x0) * 4;
                            mergeRow(layer, table, source, target,
                                     static_cast<std::size_t>(x1 - x0));
                        }
                    }
                }
            }
            for (std::int64_t y = y0; y < y1; ++y) {
                const float* source = band.data() + (y - y0) * width_ * 4;
                std::uint8_t* target = out.row(static_cast<int>(y));
                for (std::size_t x = 0; x < w; ++x, source += 4, target += 4) {
                    // Where no layer was drawn, alpha is 0 and the pixel comes out white. The
                    // bitmap wants blue first, hence the swapped order, and the blend over white
                    // works on sRGB levels.
                    const std::uint8_t alpha = toByte(source[3]);
                    target[0] = WhiteBackground::over(table.level(source[2]), alpha);
                    target[1] = WhiteBackground::over(table.level(source[1]), alpha);
                    target[2] = WhiteBackground::over(table.level(source[0]), alpha);
                    target[3] = 0;
                }
            }
        }
        return out;
    }

    // Merges a row of 8-bit sRGB pixels over the band's linear ones. The count covers only columns
    // inside both the tile and the canvas.
    static void mergeRow(const Layer& layer, const Levels& table, const std::uint8_t* source,
                         float* target, std::size_t count) {
        for (std::size_t x = 0; x < count; ++x, source += 4, target += 4) {
            const float alpha = static_cast<float>(source[3]) / 255.0f * layer.opacity;
            // Leaves the pixel as it is, and also guarantees that the divisor below is greater
            // than zero.
            if (alpha <= 0.0f) {
                continue;
            }
            // An opaque pixel hides all below it in either space, so the division and curve
            // conversions are skipped.
            if (alpha >= 1.0f) {
                target[0] = table.linear[source[0]];
                target[1] = table.linear[source[1]];
                target[2] = table.linear[source[2]];
                target[3] = 1.0f;
                continue;
            }
            // What still shows of the pixels beneath. Alpha 0.5 over a stored 0.5 leaves 0.25,
            // merged becomes 0.75, and the colours are weighted two thirds to one third.
            const float below = target[3] * (1.0f - alpha);
            const float merged = alpha + below;
            for (int c = 0; c < 3; ++c) {
                if (layer.linear) {
                    target[c] = (table.linear[source[c]] * alpha + target[c] * below) / merged;
                } else {
                    // The band is linear, so the colour below is taken to sRGB, mixed there and
                    // brought back. Half-opaque white over black gives a level of about 128 this
                    // way and about 188 in linear light.
                    const float value = (static_cast<float>(source[c]) / 255.0f * alpha +
                                         linearToSrgb(target[c]) * below) /
                                        merged;
                    target[c] = srgbToLinear(value);
                }
            }
            target[3] = merged;
        }
    }

    // Held by reference, so the input must outlive the decoder; decode() below uses both within a
    // single call.
    const DecodeContext& input_;
    Reader in_;
    std::uint32_t version_ = 0;
    std::int64_t width_ = 0;
    std::int64_t height_ = 0;
    std::uint32_t baseType_ = 0;
    std::uint8_t compression_ = noCompression;
    std::array<std::uint8_t, 256 * 3> colourMap_{};
    // Number of valid entries in colourMap_; it stays 0 without a usable map.
    std::uint32_t colours_ = 0;
    std::vector<Layer> layers_;
    std::vector<std::string> unsupported_;
    std::string modes_;
};

} // namespace

// Each call has its own Decoder, so the lists of layers and refused features never carry over from
// one picture to the next.
Bitmap XcfDecoder::decode(const DecodeContext& input) {
    return Decoder(input).decode();
}

} // namespace tavelin
