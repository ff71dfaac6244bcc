/*
 * Keeps an INI file in memory as an ordered list of lines, so that comments, blank lines and
 * unknown text survive a load and save. Loading sorts the lines into a preamble and sections;
 * lookups go through findSection and findLine, which ignore letter case. A line with an empty key
 * is plain text, and one with a key but empty raw text has been changed and is rebuilt on output.
 * Writes and deletions touch memory only until UpdateFile stores the result of ToText.
 */
#include "config/IniFile.h"

#include "config/TKonfiguracja.h"
#include "util/AtomicFile.h"
#include "util/TextCase.h"
#include "util/TextEncoding.h"

#include <fstream>
#include <iterator>

namespace tavelin {

namespace {

std::string_view trim(std::string_view text) {
    // The cast matters where char is signed: bytes of UTF-8 letters would be negative there and be
    // trimmed as if they were control characters.
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= 0x20) {
        text.remove_prefix(1);
    }
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 0x20) {
        text.remove_suffix(1);
    }
    return text;
}

// A line break inside a name or value would split it into two lines at the next load, so each one
// becomes a space.
std::string oneLine(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    return out;
}

} // namespace

IniFile::IniFile(std::filesystem::path path) : path_(std::move(path)) {
    // A file that cannot be opened, such as one not yet created, leaves the object empty, and
    // every read then gives its fallback.
    try {
        std::ifstream file(path_, std::ios::binary);
        if (file) {
            const std::string text((std::istreambuf_iterator<char>(file)),
                                   std::istreambuf_iterator<char>());
            LoadFromText(text);
        }
    } catch (...) {
        // An unreadable settings file counts as an empty one.
    }
}

void IniFile::LoadFromText(std::string_view text) {
    preamble_.clear();
    sections_.clear();
    text = TextEncoding::WithoutByteOrderMark(text);
    // Points to the list that receives the next lines. Growing sections_ can move the sections, so
    // target is set again after each header before it is used.
    std::vector<Line>* target = &preamble_;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view raw = text.substr(0, end);
        // The last line may lack a line break; the rest then becomes empty and the loop ends.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!raw.empty() && raw.back() == '\r') {
            raw.remove_suffix(1);
        }
        const std::string_view line = trim(raw);
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            // Spaces inside the brackets are dropped, so "[ Main ]" is stored as "Main" and
            // written back as "[Main]".
            const std::string name(trim(line.substr(1, line.size() - 2)));
            // A section met twice is one section, as readers of standard INI files see it.
            Section* existing = findSection(name);
            if (!existing) {
                sections_.push_back(Section{name, {}});
                existing = &sections_.back();
            }
            target = &existing->lines;
            continue;
        }
        Line entry;
        // The untrimmed text is kept so that a line nobody changes is written back with its own
        // spacing.
        entry.raw = std::string(raw);
        // The first "=" divides the line: "a = b=c" gives key "a" and value "b=c". Comments, lines
        // without "=" and lines that start with it keep an empty key.
        const std::size_t equals = line.find('=');
        if (!line.empty() && line.front() != ';' && line.front() != '#' &&
            equals != std::string_view::npos && equals > 0) {
            entry.key = std::string(trim(line.substr(0, equals)));
            entry.value = std::string(trim(line.substr(equals + 1)));
        }
        target->push_back(std::move(entry));
    }
}

const IniFile::Section* IniFile::findSection(std::string_view name) const {
    const std::string folded = foldCase(name);
    for (const Section& s : sections_) {
        if (foldCase(s.name) == folded) {
            return &s;
        }
    }
    return nullptr;
}

IniFile::Section* IniFile::findSection(std::string_view name) {
    // Casting const away is valid because this overload runs only on an object that is not const.
    return const_cast<Section*>(static_cast<const IniFile*>(this)->findSection(name));
}

const IniFile::Line* IniFile::findLine(std::string_view section, std::string_view key) const {
    const Section* s = findSection(section);
    if (!s) {
        return nullptr;
    }
    const std::string folded = foldCase(key);
    for (const Line& line : s->lines) {
        // The first of several equal keys wins. Lines without a key are skipped, or an empty key
        // would match comments and blank lines.
        if (!line.key.empty() && foldCase(line.key) == folded) {
            return &line;
        }
    }
    return nullptr;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view fallback) const {
    const Line* line = findLine(section, key);
    return line ? line->value : std::string(fallback);
}

int IniFile::ReadInteger(std::string_view section, std::string_view key, int fallback) const {
    const Line* line = findLine(section, key);
    int value = fallback;
    // Text that does not parse as a number is treated like a missing key.
    if (line && ParseDecimal(line->value, value)) {
        return value;
    }
    return fallback;
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool fallback) const {
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    const std::string cleanKey = oneLine(trim(key));
    // An empty key marks plain text in this class, so such an entry could never be found again.
    if (cleanKey.empty()) {
        return;
    }
    Section* s = findSection(section);
    if (!s) {
        sections_.push_back(Section{oneLine(trim(section)), {}});
        s = &sections_.back();
    }
    const std::string folded = foldCase(cleanKey);
    Line* target = nullptr;
    for (Line& line : s->lines) {
        // Stops at the first match, the same line findLine returns, so a later read sees the new
        // value even when the key occurs twice.
        if (!line.key.empty() && foldCase(line.key) == folded) {
            target = &line;
            break;
        }
    }
    if (!target) {
        // New keys go after the section's last key, before trailing blank lines.
        auto at = s->lines.end();
        // Steps back over blank lines only. With "a=1", a comment and two blank lines, the new key
        // lands right after the comment.
        while (at != s->lines.begin() && (at - 1)->key.empty() && trim((at - 1)->raw).empty()) {
            --at;
        }
        // Inserting can move the lines, so the pointer is taken from the iterator that insert
        // returns.
        target = &*s->lines.insert(at, Line{cleanKey, {}, {}});
    }
    target->value = oneLine(trim(value));
    target->raw.clear(); // the line is rebuilt from key and value
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
    WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

bool IniFile::SectionExists(std::string_view section) const {
    return findSection(section) != nullptr;
}

bool IniFile::ValueExists(std::string_view section, std::string_view key) const {
    return findLine(section, key) != nullptr;
}

void IniFile::DeleteKey(std::string_view section, std::string_view key) {
    Section* s = findSection(section);
    if (!s) {
        return;
    }
    const std::string folded = foldCase(key);
    // Removes every duplicate; if only the first went, the next one would become the value that
    // reads return.
    std::erase_if(s->lines, [&](const Line& line) {
        return !line.key.empty() && foldCase(line.key) == folded;
    });
}

void IniFile::EraseSection(std::string_view section) {
    const std::string folded = foldCase(section);
    // The comments and blank lines stored under the section go with it.
    std::erase_if(sections_, [&](const Section& s) { return foldCase(s.name) == folded; });
}

std::vector<std::string> IniFile::ReadSection(std::string_view section) const {
    std::vector<std::string> keys;
    if (const Section* s = findSection(section)) {
        // Keys come in file order with their own letter case, and a key that occurs twice is
        // listed twice.
        for (const Line& line : s->lines) {
            if (!line.key.empty()) {
                keys.push_back(line.key);
            }
        }
    }
    return keys;
}

std::string IniFile::ToText() const {
    std::string out;
    const auto writeLines = [&out](const std::vector<Line>& lines) {
        for (const Line& line : lines) {
            // Both conditions are needed: a blank line also has empty raw text, but no key, and
            // must come out blank rather than as "=".
            if (line.raw.empty() && !line.key.empty()) {
                out += line.key + "=" + line.value;
            } else {
                out += line.raw;
            }
            // Every line ends in CR LF, whatever line ends the loaded text had.
            out += "\r\n";
        }
    };
    // Lines before the first header go out first; placed after a header they would belong to that
    // section at the next load.
    writeLines(preamble_);
    for (const Section& s : sections_) {
        out += "[" + s.name + "]\r\n";
        writeLines(s.lines);
    }
    return TextEncoding::KeepingLeadingMark(std::move(out));
}

void IniFile::UpdateFile() const {
    AtomicFile::writeAll(path_, ToText());
}

} // namespace tavelin
