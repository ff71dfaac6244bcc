/*
 * Takes the canvas size and guide lines from the start of a GIMP picture in one forward pass. Read
 * relies on IsXcf for the signature, then consumes header fields and type/length property records
 * strictly in file order, since nothing but the preceding lengths tells where the next one starts.
 * The end record returns the design; running out of the property limit throws.
 */
#include "picture/XcfGuides.h"

#include <cstring>

#include "i18n/Translate.h"
#include "picture/BigEndianReader.h"

namespace tavelin {

namespace {

constexpr std::uint32_t PropEnd = 0;
constexpr std::uint32_t PropGuides = 18;
constexpr std::uint8_t OrientationHorizontal = 1;
constexpr std::uint8_t OrientationVertical = 2;
constexpr std::uint32_t MaxProperties = 1u << 16;

} // namespace

// 14 bytes cover the 9-byte signature, the 4-byte version tag and the zero byte after it.
bool XcfGuides::IsXcf(const std::uint8_t* data, std::size_t size) {
    return size >= 14 && std::memcmp(data, "gimp xcf ", 9) == 0;
}

PictureDesign XcfGuides::Read(const std::uint8_t* data, std::size_t size) {
    if (!IsXcf(data, size)) {
        throw TavelinError(Tr("To nie jest plik GIMP-a."));
    }
    BigEndianReader in(data, size, Tr("Plik GIMP-a jest ucięty w nagłówku."));
    // "gimp xcf file" or "gimp xcf v" and three digits, then a zero byte.
    in.skip(9);
    const std::string tag = in.bytes(4);
    int version = 0;
    if (tag != "file") {
        if (tag[0] != 'v') {
            throw TavelinError(Tr("Plik GIMP-a ma nieznany nagłówek."));
        }
        // Builds the number digit by digit: "v011" gives 0, 1, then 11. The tag "file" leaves
        // version at 0, so no precision field is read below.
        for (int i = 1; i < 4; ++i) {
            if (tag[i] < '0' || tag[i] > '9') {
                throw TavelinError(Tr("Plik GIMP-a ma nieznany nagłówek."));
            }
            version = version * 10 + (tag[i] - '0');
        }
    }
    if (in.u8() != 0) {
        throw TavelinError(Tr("Plik GIMP-a ma nieznany nagłówek."));
    }
    PictureDesign design;
    design.width = static_cast<int>(in.u32());
    design.height = static_cast<int>(in.u32());
    in.u32(); // base type
    if (version >= 4) {
        in.u32(); // precision
    }
    for (std::uint32_t n = 0; n < MaxProperties; ++n) {
        const std::uint32_t type = in.u32();
        const std::uint32_t length = in.u32();
        if (type == PropEnd) {
            return design;
        }
        if (length > in.left()) {
            throw TavelinError(Tr("Plik GIMP-a jest ucięty we właściwościach obrazu."));
        }
        if (type == PropGuides) {
            BigEndianReader guides(in.here(), length,
                                   Tr("Plik GIMP-a ma uszkodzone linie pomocnicze."));
            // A guide takes 5 bytes, a 4-byte position and a 1-byte orientation; a length of 12
            // gives two guides and ignores the last 2 bytes.
            while (guides.left() >= 5) {
                const std::int32_t position = guides.i32();
                const std::uint8_t orientation = guides.u8();
                if (orientation != OrientationHorizontal && orientation != OrientationVertical) {
                    continue;
                }
                design.guides.push_back({orientation == OrientationVertical, position});
            }
        }
        in.skip(length);
    }
    throw TavelinError(Tr("Plik GIMP-a ma za dużo właściwości obrazu."));
}

} // namespace tavelin
