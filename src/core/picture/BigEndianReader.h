/*
 * Walks a byte span with one moving offset, assembling numbers from single bytes so that neither
 * alignment nor the machine's byte order matters. Reads go through need, which throws before the
 * offset moves, so offset_ never exceeds size_ and the subtraction in left cannot wrap. The span
 * is borrowed, not copied, and must outlive the reader.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "util/TavelinError.h"

namespace tavelin {

// Big-endian numbers and strings read from a span of bytes; every read past its end
// throws TavelinError with the message given at construction.
class BigEndianReader {
public:
    BigEndianReader(const std::uint8_t* data, std::size_t size, std::string truncated)
        : data_(data), size_(size), truncated_(std::move(truncated)) {}

    std::size_t offset() const { return offset_; }
    std::size_t left() const { return size_ - offset_; }
    const std::uint8_t* here() const { return data_ + offset_; }

    void skip(std::uint64_t bytes) {
        need(bytes);
        offset_ += static_cast<std::size_t>(bytes);
    }
    // The end itself is a valid position: nothing is left there, and the next read of a byte
    // throws.
    void seek(std::size_t offset) {
        if (offset > size_) {
            throw TavelinError(truncated_);
        }
        offset_ = offset;
    }
    std::uint8_t u8() {
        need(1);
        return data_[offset_++];
    }
    std::uint16_t u16() {
        need(2);
        const std::uint8_t* p = data_ + offset_;
        offset_ += 2;
        return static_cast<std::uint16_t>(p[0] << 8 | p[1]);
    }
    std::uint32_t u32() {
        need(4);
        const std::uint8_t* p = data_ + offset_;
        offset_ += 4;
        return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
               static_cast<std::uint32_t>(p[2]) << 8 | static_cast<std::uint32_t>(p[3]);
    }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    std::uint64_t u64() {
        // The high half is read in its own statement, because the operands of | have no fixed
        // order of evaluation.
        const std::uint64_t high = u32();
        return high << 32 | u32();
    }
    std::string bytes(std::size_t count) {
        need(count);
        std::string text(reinterpret_cast<const char*>(data_ + offset_), count);
        offset_ += count;
        return text;
    }
    // A count of UTF-16 units followed by them, as UTF-8; a trailing zero unit is dropped
    // and an unpaired surrogate becomes U+FFFD.
    std::string utf16() {
        const std::uint32_t units = u32();
        // Widened before doubling: 0x80000000 units would wrap to 0 bytes in 32 bits and pass.
        // Checking the whole string here also stops a huge count before the loop starts.
        need(static_cast<std::uint64_t>(units) * 2);
        std::string text;
        for (std::uint32_t i = 0; i < units; ++i) {
            std::uint32_t code = u16();
            if (code >= 0xD800 && code < 0xDC00 && i + 1 < units) {
                // The next unit is peeked at, not consumed, so a unit that is no low surrogate is
                // still decoded by itself on the next pass. The pair D83D DE00 gives 0x10000 +
                // 0xF400 + 0x200 = 0x1F600.
                const std::uint16_t low = static_cast<std::uint16_t>(here()[0] << 8 | here()[1]);
                if (low >= 0xDC00 && low < 0xE000) {
                    u16();
                    ++i;
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                }
            }
            if (code >= 0xD800 && code < 0xE000) {
                code = 0xFFFD;
            }
            // Applies to the last unit alone; a zero earlier in the string is kept as a character.
            if (code == 0 && i + 1 == units) {
                break;
            }
            Append(text, code);
        }
        return text;
    }

private:
    // Writes one code point as one to four UTF-8 bytes, six bits in each byte after the first:
    // 0x20AC becomes E2 82 AC. Surrogates have to be replaced before the call, as they are not
    // tested here.
    static void Append(std::string& text, std::uint32_t code) {
        if (code < 0x80) {
            text += static_cast<char>(code);
        } else if (code < 0x800) {
            text += static_cast<char>(0xC0 | code >> 6);
            text += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            text += static_cast<char>(0xE0 | code >> 12);
            text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
            text += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            text += static_cast<char>(0xF0 | code >> 18);
            text += static_cast<char>(0x80 | (code >> 12 & 0x3F));
            text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
            text += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    void need(std::uint64_t bytes) const {
        // Compared with what is left instead of adding to the offset, so a huge request cannot
        // overflow past the test.
        if (bytes > size_ - offset_) {
            throw TavelinError(truncated_);
        }
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t offset_ = 0;
    std::string truncated_;
};

} // namespace tavelin
