/*
 * Collects the picture size, guides and slices of a Photoshop file without touching its layers or
 * pixels. Read steps over the header and colour data, then walks the image resources and hands the
 * two it knows to ReadGuides and ReadSlices, each with a reader limited to that resource's bytes.
 * ReadSlices picks the parser by version: a fixed sequence of fields for 6, a descriptor tree for
 * 7 and 8. Everything found is appended to one PictureDesign. Unknown resources are skipped by
 * their length, while cut-off ones throw.
 */
#include "picture/PsdDesign.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "i18n/Translate.h"
#include "picture/BigEndianReader.h"
#include "picture/PsdDescriptor.h"

namespace tavelin {

namespace {

// Only marked for translation here; each use passes it through Tr().
constexpr const char* Truncated =
    TAVELIN_TR_NOOP("Plik Photoshopa jest ucięty w opisie linii pomocniczych lub plasterków.");
constexpr std::uint16_t GuidesResource = 1032;
constexpr std::uint16_t SlicesResource = 1050;
// Limits the guides or slices one resource may announce, checked before the loop starts.
constexpr std::uint32_t MaxCount = 1u << 16;

// Guides are stored in 1/32 of a pixel; a line lies between whole pixels.
void ReadGuides(BigEndianReader in, PictureDesign& design) {
    if (in.u32() != 1) {
        return; // a version this reader does not know: no guides rather than wrong ones
    }
    in.skip(8); // the document grid's spacing
    const std::uint32_t count = in.u32();
    if (count > MaxCount) {
        throw TavelinError(Tr("Plik Photoshopa podaje za dużo linii pomocniczych."));
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::int32_t location = in.i32();
        const std::uint8_t direction = in.u8();
        DesignGuide guide;
        guide.vertical = direction == 0;
        // Rounded to the nearest pixel, halves away from zero: 48 is 1.5 pixels and becomes 2, -48
        // becomes -2.
        guide.position = static_cast<int>(std::lround(location / 32.0));
        design.guides.push_back(guide);
    }
}

void SetColor(DesignSlice& slice, std::uint8_t alpha, std::uint8_t red, std::uint8_t green,
              std::uint8_t blue) {
    // All zeros is "none", alpha 0 the page's matte: neither names a colour.
    slice.hasColor = alpha != 0;
    slice.red = red;
    slice.green = green;
    slice.blue = blue;
}

// The fields have no tags, so their order and widths are all that identifies them. Even the unused
// ones must be read, or every later field and slice would shift.
void ReadSlicesV6(BigEndianReader& in, PictureDesign& design) {
    in.skip(16); // the bounds of all slices
    in.utf16();  // the group's name
    const std::uint32_t count = in.u32();
    if (count > MaxCount) {
        throw TavelinError(Tr("Plik Photoshopa podaje za dużo plasterków."));
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        DesignSlice slice;
        slice.id = in.i32();
        in.u32(); // group
        const std::uint32_t origin = in.u32();
        // This field exists only for origin 1; reading it for other origins would take the first
        // bytes of the name.
        if (origin == 1) {
            in.u32(); // the layer it follows
        }
        slice.userMade = origin == 1 || origin == 2;
        slice.name = in.utf16();
        slice.noImage = in.u32() == 0;
        slice.left = in.i32();
        slice.top = in.i32();
        slice.right = in.i32();
        slice.bottom = in.i32();
        slice.url = in.utf16();
        in.utf16(); // target frame
        slice.message = in.utf16();
        slice.altText = in.utf16();
        in.u8();    // whether the cell text is HTML
        in.utf16(); // cell text
        in.skip(8); // alignments
        // Alpha comes first in the file, before red, green and blue. The four reads are separate
        // statements because the order in which a call's arguments are evaluated is not fixed.
        const std::uint8_t alpha = in.u8();
        const std::uint8_t red = in.u8();
        const std::uint8_t green = in.u8();
        const std::uint8_t blue = in.u8();
        SetColor(slice, alpha, red, green, blue);
        design.slices.push_back(std::move(slice));
    }
    // A descriptor with the slices' outsets may follow; nothing of it is needed.
}

// Takes the slices from the descriptor by key, so their order does not matter and a missing field
// leaves a zero, false or empty value.
void ReadSlicesV7(BigEndianReader& in, PictureDesign& design) {
    if (in.u32() != 16) {
        throw TavelinError(Tr("Plik Photoshopa ma plasterki w nieznanej wersji opisu."));
    }
    const PsdDescriptor root = PsdDescriptor::Read(in);
    const PsdDescriptor* list = root.field("slices");
    if (!list) {
        return;
    }
    for (const PsdDescriptor& item : list->items) {
        DesignSlice slice;
        slice.id = static_cast<int>(item.integerOr("sliceID", 0));
        const std::string origin = item.textOf("origin");
        // These names stand where the version 6 format has the origin numbers 1 and 2.
        slice.userMade =
            origin == "userGenerated" || origin == "layer" || origin == "layerGenerated";
        slice.noImage = item.textOf("Type") == "noImage";
        if (const PsdDescriptor* bounds = item.field("bounds")) {
            slice.left = static_cast<int>(bounds->integerOr("Left", 0));
            // Keys are compared exactly, so the padding spaces in "Top " and similar keys are part
            // of them.
            slice.top = static_cast<int>(bounds->integerOr("Top ", 0));
            slice.right = static_cast<int>(bounds->integerOr("Rght", 0));
            slice.bottom = static_cast<int>(bounds->integerOr("Btom", 0));
        }
        slice.name = item.textOf("Nm  ");
        slice.url = item.textOf("url");
        slice.message = item.textOf("Msge");
        slice.altText = item.textOf("altTag");
        if (item.textOf("bgColorType") == "Clr ") {
            if (const PsdDescriptor* color = item.field("bgColor")) {
                // Clamps to a byte before the cast: 300 gives 255, -5 gives 0, and a missing
                // component counts as 0.
                auto level = [&](const char* key) {
                    return static_cast<std::uint8_t>(
                        std::min<long long>(255, std::max<long long>(0, color->integerOr(key, 0))));
                };
                // The descriptor names a colour explicitly here, so full alpha is passed to make
                // SetColor mark it as present, even when it is black.
                SetColor(slice, 255, level("Rd  "), level("Grn "), level("Bl  "));
            }
        }
        design.slices.push_back(std::move(slice));
    }
}

void ReadSlices(BigEndianReader in, PictureDesign& design) {
    const std::uint32_t version = in.u32();
    if (version == 6) {
        ReadSlicesV6(in, design);
    } else if (version == 7 || version == 8) {
        ReadSlicesV7(in, design);
    } else {
        throw TavelinError(
            Format(Tr("Plik Photoshopa ma plasterki w nieznanej wersji %1."), version));
    }
}

} // namespace

// The version is big-endian, so its high byte must be 0; 1 is an ordinary document and 2 a large
// one.
bool PsdDesign::IsPsd(const std::uint8_t* data, std::size_t size) {
    return size >= 6 && std::memcmp(data, "8BPS", 4) == 0 && data[4] == 0 &&
           (data[5] == 1 || data[5] == 2);
}

PictureDesign PsdDesign::Read(const std::uint8_t* data, std::size_t size) {
    if (!IsPsd(data, size)) {
        throw TavelinError(Tr("To nie jest plik Photoshopa."));
    }
    BigEndianReader in(data, size, Tr(Truncated));
    in.skip(4 + 2 + 6 + 2); // signature, version, reserved, channels
    PictureDesign design;
    // The file stores height before width.
    design.height = static_cast<int>(in.u32());
    design.width = static_cast<int>(in.u32());
    in.skip(4);        // depth and colour mode
    in.skip(in.u32()); // colour mode data
    const std::uint32_t resourcesLength = in.u32();
    // The length is compared with what is left before the inner reader is built on it, so that
    // reader cannot reach past the data.
    if (resourcesLength > in.left()) {
        throw TavelinError(Tr(Truncated));
    }
    BigEndianReader resources(in.here(), resourcesLength, Tr(Truncated));
    // The smallest resource takes 12 bytes: signature 4, id 2, empty name with its padding 2,
    // length 4. A shorter rest is ignored.
    while (resources.left() >= 12) {
        if (resources.bytes(4) != "8BIM") {
            break; // not a resource: what follows cannot be trusted
        }
        const std::uint16_t id = resources.u16();
        const std::uint8_t nameLength = resources.u8();
        // The length byte is already read and counts towards the even total: a name of 3 letters
        // needs no padding (1 + 3), an empty one or one of 4 letters needs one byte.
        resources.skip(nameLength + ((nameLength + 1) % 2)); // the name, padded to even
        const std::uint32_t length = resources.u32();
        if (length > resources.left()) {
            throw TavelinError(Tr(Truncated));
        }
        BigEndianReader body(resources.here(), length, Tr(Truncated));
        if (id == GuidesResource) {
            ReadGuides(body, design);
        } else if (id == SlicesResource) {
            ReadSlices(body, design);
        }
        // Advances by the declared length whatever the parser consumed, so the next signature is
        // found even after a resource that was only partly read.
        resources.skip(length);
        // Odd data is followed by a padding byte, which may be absent after the last resource.
        if (length % 2 != 0 && resources.left() > 0) {
            resources.skip(1);
        }
    }
    return design;
}

} // namespace tavelin
