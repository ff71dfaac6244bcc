#pragma once

#include <cstdint>

namespace tavelin {

// Reads of little-endian numbers from bytes whose bounds the caller has checked.
class LittleEndian {
public:
    static std::uint16_t u16(const std::uint8_t* p) {
        return static_cast<std::uint16_t>(p[0] | p[1] << 8);
    }
    static std::uint32_t u32(const std::uint8_t* p) {
        return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
               static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
    }
    static std::int32_t i32(const std::uint8_t* p) { return static_cast<std::int32_t>(u32(p)); }
};

} // namespace tavelin
