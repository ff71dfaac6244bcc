#pragma once

#include "config/TDaneKonf.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tavelin {

// The program's settings as named text values ("Tavelin_Lewa" = "10"), kept in an
// unbalanced binary search tree ordered byte by byte, and read from and written to a
// small INI-like file of its own. A name's section is the part before its first "_".
class TKonfiguracja {
public:
    // Keys are written, and values read, with at most this many characters.
    static constexpr std::size_t MaxTextLength = 999;

    TKonfiguracja() = default;
    ~TKonfiguracja();
    TKonfiguracja(const TKonfiguracja&) = delete;
    TKonfiguracja& operator=(const TKonfiguracja&) = delete;

    void Clear();
    TDaneKonf* Find(std::string_view name) const;
    TDaneKonf& FindOrAdd(std::string_view name);

    void SetString(std::string_view name, std::string_view text);
    void SetInt(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    std::string GetString(std::string_view name, std::string_view fallback) const;
    // The value read as a decimal integer; fallback when missing or not a valid number.
    int GetInt(std::string_view name, int fallback) const;
    // Exactly "1" is true, any other value false; fallback only when missing.
    bool GetBool(std::string_view name, bool fallback) const;

    // Replaces the file atomically with every entry in name order. Never throws; returns
    // false when the file could not be written (an existing file is then untouched).
    bool SaveToFile(const std::filesystem::path& path) const;
    // Reads a file in the store's format; a missing file leaves the store as it is, also
    // when clearFirst is set. Never throws; entries read before an error stay.
    void LoadFromFile(const std::filesystem::path& path, bool clearFirst);

    // The file text that SaveToFile writes.
    std::string ToText() const;
    // Reads text in the store's format into the store (LoadFromFile after opening).
    void LoadFromText(std::string_view text);

    const TDaneKonf* Root() const { return root_.get(); }
    bool Empty() const { return !root_; }
    // Visits the entries in ascending name order.
    void ForEach(const std::function<void(const TDaneKonf&)>& visit) const;

private:
    std::unique_ptr<TDaneKonf> root_;
};

// Parses decimal text with an optional sign, the whole text; false when it is not a
// number that fits an int.
bool ParseDecimal(std::string_view text, int& value);

} // namespace tavelin
