#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "picture/BigEndianReader.h"

namespace tavelin {

// One value of a Photoshop action descriptor, the key-value tree that newer image
// resources are written in. Numbers, texts, enumerations, nested descriptors and lists
// are kept; other kinds are skipped where their length says how far.
struct PsdDescriptorField;

struct PsdDescriptor {
    std::string type; // the four-letter kind: "long", "TEXT", "enum", "Objc", "VlLs", ...
    std::int64_t integer = 0;
    double number = 0;
    std::string text;                       // TEXT, and the value of an enum
    std::vector<PsdDescriptorField> fields; // Objc, GlbO
    std::vector<PsdDescriptor> items;       // VlLs

    // The field of a descriptor with the key, or nullptr.
    const PsdDescriptor* field(const std::string& key) const;
    // A number field (long or doub) rounded, or fallback.
    long long integerOr(const std::string& key, long long fallback) const;
    // A TEXT or enum field, or empty.
    std::string textOf(const std::string& key) const;

    // A descriptor as it follows its version number 16; throws TavelinError on a
    // malformed or truncated one.
    static PsdDescriptor Read(BigEndianReader& in);
};

// A descriptor's field: its key and value. Not a std::pair, which would need the
// descriptor complete inside its own definition.
struct PsdDescriptorField {
    std::string key;
    PsdDescriptor value;
};

} // namespace tavelin
