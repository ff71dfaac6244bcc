#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace tavelin {

// "Not set" for colours, in the 00BBGGRR colour layout.
inline constexpr std::uint32_t clNone = 0x1FFFFFFF;

// The texts an area gives its page: few areas have any, so a grid of 10 201 records
// keeps them off its own storage and stays small enough to copy on the stack.
struct TOpisTexts {
    std::string Link;    // address the slice leads to; empty: no link
    std::string AltText; // the slice's alternative text
    std::string Title;   // hint shown over the area, image or coloured box

    bool empty() const { return Link.empty() && AltText.empty() && Title.empty(); }
    bool operator==(const TOpisTexts&) const = default;
};

// A value that owns its texts: copies copy them, reading an absent one gives empty
// texts, and writing through -> creates it.
class TOpisTextsValue {
public:
    TOpisTextsValue() = default;
    TOpisTextsValue(const TOpisTextsValue& other)
        : texts_(other.texts_ ? std::make_unique<TOpisTexts>(*other.texts_) : nullptr) {}
    TOpisTextsValue(TOpisTextsValue&&) noexcept = default;
    TOpisTextsValue& operator=(const TOpisTextsValue& other) {
        if (this != &other) {
            texts_ = other.texts_ ? std::make_unique<TOpisTexts>(*other.texts_) : nullptr;
        }
        return *this;
    }
    TOpisTextsValue& operator=(TOpisTextsValue&&) noexcept = default;

    const TOpisTexts* operator->() const { return texts_ ? texts_.get() : &None(); }
    TOpisTexts* operator->() {
        if (!texts_) {
            texts_ = std::make_unique<TOpisTexts>();
        }
        return texts_.get();
    }
    bool operator==(const TOpisTextsValue& other) const {
        const TOpisTextsValue& self = *this;
        return *self.operator->() == *other.operator->();
    }

private:
    static const TOpisTexts& None() {
        static const TOpisTexts none;
        return none;
    }
    std::unique_ptr<TOpisTexts> texts_;
};

// The output options of one area, stored under its area key.
struct TOpis {
    std::string FileName; // without folder and extension; empty: the generator names it
    int Format = -1;      // an index of SliceFormatTable; -1 the page's format
    bool NoImage = false; // only a coloured box, no picture in the page
    std::uint32_t FillColor = clNone;
    TOpisTextsValue Texts;
    int Quality = 0; // 1..100, for the formats that take a quality; 0: the page's

    bool isUnset() const {
        return FileName.empty() && Format == -1 && Quality == 0 && !NoImage &&
               FillColor == clNone && std::as_const(Texts)->empty();
    }
    bool operator==(const TOpis&) const = default;
};

} // namespace tavelin
