/*
 * Parses a Photoshop descriptor into a tree of PsdDescriptor values and looks fields up in it.
 * Read starts at the root, and from there ReadFields and ReadValue call each other for nested
 * descriptors and lists, sharing one reader that only moves forward. Every kind must therefore be
 * consumed to its exact length, even when its content is dropped, or the next key would be read
 * from the wrong place. The lookups give a fallback or an empty result for a missing field instead
 * of failing.
 */
#include "picture/PsdDescriptor.h"

#include <cmath>
#include <cstring>

#include "i18n/Translate.h"

namespace tavelin {

namespace {

// Bounds the recursion: fields of the root are at depth 1, and depth 33 throws.
constexpr int MaxDepth = 32;
// Applies to each list or field count separately, not to the whole tree.
constexpr std::uint32_t MaxItems = 1u << 20;

// A key or class: a length and that many bytes, or a length of 0 and four bytes.
std::string ReadId(BigEndianReader& in) {
    const std::uint32_t length = in.u32();
    return in.bytes(length == 0 ? 4 : length);
}

PsdDescriptor ReadValue(BigEndianReader& in, const std::string& type, int depth);

void ReadFields(BigEndianReader& in, PsdDescriptor& into, int depth) {
    in.utf16(); // the name of the class
    ReadId(in); // its id
    const std::uint32_t count = in.u32();
    if (count > MaxItems) {
        throw TavelinError(Tr("Opis w pliku Photoshopa ma za dużo pól."));
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string key = ReadId(in);
        // The type stands between key and value, so it is read before the braces below, which
        // evaluate from left to right.
        const std::string type = in.bytes(4);
        into.fields.push_back({std::move(key), ReadValue(in, type, depth + 1)});
    }
}

double ReadDouble(BigEndianReader& in) {
    const std::uint64_t bits = in.u64();
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

PsdDescriptor ReadValue(BigEndianReader& in, const std::string& type, int depth) {
    if (depth > MaxDepth) {
        throw TavelinError(Tr("Opis w pliku Photoshopa jest zagnieżdżony zbyt głęboko."));
    }
    PsdDescriptor value;
    value.type = type;
    if (type == "Objc" || type == "GlbO") {
        ReadFields(in, value, depth);
    } else if (type == "VlLs") {
        const std::uint32_t count = in.u32();
        if (count > MaxItems) {
            throw TavelinError(Tr("Opis w pliku Photoshopa ma za długą listę."));
        }
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::string itemType = in.bytes(4);
            value.items.push_back(ReadValue(in, itemType, depth + 1));
        }
    } else if (type == "long") {
        value.integer = in.i32();
        value.number = static_cast<double>(value.integer);
    } else if (type == "comp") {
        value.integer = static_cast<std::int64_t>(in.u64());
        value.number = static_cast<double>(value.integer);
    } else if (type == "doub") {
        value.number = ReadDouble(in);
    } else if (type == "UntF") {
        // Drops the unit; the number is kept as stored, whatever it measures.
        in.skip(4);
        value.number = ReadDouble(in);
    } else if (type == "UnFl") {
        in.skip(4);
        // A count and that many doubles. The product is widened to 64 bits so that a large count
        // cannot wrap.
        in.skip(static_cast<std::uint64_t>(in.u32()) * 8);
    } else if (type == "bool") {
        value.integer = in.u8();
    } else if (type == "TEXT") {
        value.text = in.utf16();
    } else if (type == "enum") {
        // The enumeration's own id is dropped; only the chosen value is kept.
        ReadId(in);
        value.text = ReadId(in);
    } else if (type == "type" || type == "GlbC") {
        in.utf16();
        value.text = ReadId(in);
    } else if (type == "alis" || type == "tdta" || type == "Pth ") {
        in.skip(in.u32());
    } else {
        // References and object arrays say nothing about their length up front.
        throw TavelinError(
            Format(Tr("Opis w pliku Photoshopa ma pole nieznanego rodzaju „%1”."), type));
    }
    // Halves round away from zero, so 2.5 becomes 3. Infinities, NaN and magnitudes from 1e15 up
    // give 0, which keeps llround within its range; number still holds the original.
    if (type == "doub" || type == "UntF") {
        value.integer = std::isfinite(value.number) && std::fabs(value.number) < 1e15
                            ? static_cast<std::int64_t>(std::llround(value.number))
                            : 0;
    }
    return value;
}

} // namespace

// With duplicate keys the first one wins. The pointer leads into this object's fields and is good
// only as long as they are unchanged.
const PsdDescriptor* PsdDescriptor::field(const std::string& key) const {
    for (const auto& [name, value] : fields) {
        if (name == key) {
            return &value;
        }
    }
    return nullptr;
}

long long PsdDescriptor::integerOr(const std::string& key, long long fallback) const {
    const PsdDescriptor* value = field(key);
    // A field of another kind, even a bool, counts as missing.
    if (!value || (value->type != "long" && value->type != "doub" && value->type != "UntF" &&
                   value->type != "comp")) {
        return fallback;
    }
    return value->integer;
}

// A number field also gives an empty string, since its text is never filled.
std::string PsdDescriptor::textOf(const std::string& key) const {
    const PsdDescriptor* value = field(key);
    return value ? value->text : std::string();
}

PsdDescriptor PsdDescriptor::Read(BigEndianReader& in) {
    PsdDescriptor root;
    root.type = "Objc";
    ReadFields(in, root, 0);
    return root;
}

} // namespace tavelin
