#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tavelin {

// A standard INI file held in memory until UpdateFile(): "[Section]" lines open
// sections, "key=value" lines follow. Sections and keys are matched without regard to
// letter case; Booleans are written as "1"/"0" and read as integers (non-zero is true).
// Every line this program does not touch (other programs' sections and keys, comments)
// is written back as it was read.
class IniFile {
public:
    // Reads the file when it exists; a missing or unreadable file gives an empty INI.
    explicit IniFile(std::filesystem::path path);

    const std::filesystem::path& FileName() const { return path_; }

    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view fallback) const;
    // Decimal integer; fallback when the key is missing or its value is not a number.
    int ReadInteger(std::string_view section, std::string_view key, int fallback) const;
    bool ReadBool(std::string_view section, std::string_view key, bool fallback) const;

    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int value);
    void WriteBool(std::string_view section, std::string_view key, bool value);

    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view key) const;
    void DeleteKey(std::string_view section, std::string_view key);
    void EraseSection(std::string_view section);
    // Keys of a section in file order.
    std::vector<std::string> ReadSection(std::string_view section) const;

    // Writes the whole INI atomically. Throws TavelinError when it cannot be written; the
    // old file is then untouched.
    void UpdateFile() const;

    std::string ToText() const;
    void LoadFromText(std::string_view text);

private:
    struct Line {
        std::string key; // empty for a comment or a line without "="
        std::string value;
        std::string raw; // the line as read, kept for comments and other lines
    };
    struct Section {
        std::string name;
        std::vector<Line> lines;
    };

    const Section* findSection(std::string_view name) const;
    Section* findSection(std::string_view name);
    const Line* findLine(std::string_view section, std::string_view key) const;

    std::filesystem::path path_;
    std::vector<Line> preamble_; // lines above the first section header
    std::vector<Section> sections_;
};

} // namespace tavelin
