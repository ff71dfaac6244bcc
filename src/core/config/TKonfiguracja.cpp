/*
 * Keeps settings in a binary search tree by full name and converts them to and from INI-like text.
 * Reading joins section and key with "_" and puts the value in through FindOrAdd; writing walks
 * the tree in order with ForEach and splits each name again. The typed getters and setters all go
 * through the same text value. Because the order is by bytes, names with a common section prefix
 * lie together, which lets ToText write headers as it goes.
 */
#include "config/TKonfiguracja.h"

#include "util/AtomicFile.h"
#include "util/TextCase.h"
#include "util/TextEncoding.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <vector>

namespace tavelin {

namespace {

// Byte-wise order of unsigned characters, a prefix sorting first: exactly what
// std::string_view::compare does with char_traits<char>.
int compareNames(std::string_view a, std::string_view b) {
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool isTrimmed(char c) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8
    // letters at the ends of a line would be trimmed away.
    return static_cast<unsigned char>(c) <= 0x20;
}

std::string_view trim(std::string_view line) {
    while (!line.empty() && isTrimmed(line.front())) {
        line.remove_prefix(1);
    }
    while (!line.empty() && isTrimmed(line.back())) {
        line.remove_suffix(1);
    }
    return line;
}

// A line break inside a value would turn its tail into a line of its own on reading.
void appendOneLine(std::string& out, std::string_view text) {
    // Each break character becomes one space, so "a\r\nb" is written with two spaces between the
    // letters.
    for (const char c : text) {
        out += (c == '\r' || c == '\n') ? ' ' : c;
    }
}

} // namespace

// from_chars accepts a leading "-" but no "+", so the plus is taken off by hand. "+-5" is refused
// here, since the rest would otherwise parse as -5. On failure value is left unchanged, also for
// "12x", where parsing stops before the end, and for numbers too large for an int.
bool ParseDecimal(std::string_view text, int& value) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return false;
        }
    }
    if (text.empty()) {
        return false;
    }
    int parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed, 10);
    if (error != std::errc() || end != text.data() + text.size()) {
        return false;
    }
    value = parsed;
    return true;
}

// Clear must empty the tree first; left to the unique_ptr members, destruction would recurse once
// per level.
TKonfiguracja::~TKonfiguracja() {
    Clear();
}

void TKonfiguracja::Clear() {
    // Iterative, children before their parent: a tree filled in sorted order is a
    // chain as long as the store, too deep for recursion.
    std::vector<std::unique_ptr<TDaneKonf>> pending;
    if (root_) {
        pending.push_back(std::move(root_));
    }
    while (!pending.empty()) {
        std::unique_ptr<TDaneKonf> entry = std::move(pending.back());
        pending.pop_back();
        // Both children move to the list before entry goes out of scope, so its own destruction
        // finds empty links and goes no deeper.
        if (entry->LeftChild) {
            pending.push_back(std::move(entry->LeftChild));
        }
        if (entry->RightChild) {
            pending.push_back(std::move(entry->RightChild));
        }
    }
}

// Matching is by exact bytes, so "Tavelin_Lewa" and "tavelin_lewa" are two entries. The caller may
// change the value through the pointer but not EntryName, on which the search order rests. The
// pointer stays valid until Clear, as adding entries never moves existing ones.
TDaneKonf* TKonfiguracja::Find(std::string_view name) const {
    TDaneKonf* entry = root_.get();
    while (entry) {
        const int c = compareNames(name, entry->EntryName);
        if (c == 0) {
            return entry;
        }
        entry = c < 0 ? entry->LeftChild.get() : entry->RightChild.get();
    }
    return nullptr;
}

TDaneKonf& TKonfiguracja::FindOrAdd(std::string_view name) {
    if (TDaneKonf* found = Find(name)) {
        return *found;
    }
    auto created = std::make_unique<TDaneKonf>();
    created->EntryName = std::string(name);
    // link points at the owning pointer itself, so the root and a child are filled in the same
    // way. Equal names cannot turn up on the way down, because Find has just ruled them out.
    std::unique_ptr<TDaneKonf>* link = &root_;
    while (*link) {
        link =
            compareNames(name, (*link)->EntryName) > 0 ? &(*link)->RightChild : &(*link)->LeftChild;
    }
    *link = std::move(created);
    return **link;
}

void TKonfiguracja::SetString(std::string_view name, std::string_view text) {
    FindOrAdd(name).EntryValue = std::string(text);
}

void TKonfiguracja::SetInt(std::string_view name, int value) {
    SetString(name, std::to_string(value));
}

void TKonfiguracja::SetBool(std::string_view name, bool value) {
    SetString(name, value ? "1" : "0");
}

std::string TKonfiguracja::GetString(std::string_view name, std::string_view fallback) const {
    const TDaneKonf* entry = Find(name);
    return entry ? entry->EntryValue : std::string(fallback);
}

int TKonfiguracja::GetInt(std::string_view name, int fallback) const {
    const TDaneKonf* entry = Find(name);
    int value = fallback;
    if (entry && ParseDecimal(entry->EntryValue, value)) {
        return value;
    }
    return fallback;
}

bool TKonfiguracja::GetBool(std::string_view name, bool fallback) const {
    const TDaneKonf* entry = Find(name);
    return entry ? entry->EntryValue == "1" : fallback;
}

void TKonfiguracja::ForEach(const std::function<void(const TDaneKonf&)>& visit) const {
    // path holds the entries whose left side is being visited. For a root b with children a and c,
    // b and a are pushed, then a, b and c are visited. The explicit stack keeps a chain-shaped
    // tree from exhausting the call stack.
    std::vector<const TDaneKonf*> path;
    const TDaneKonf* entry = root_.get();
    while (entry || !path.empty()) {
        while (entry) {
            path.push_back(entry);
            entry = entry->LeftChild.get();
        }
        entry = path.back();
        path.pop_back();
        visit(*entry);
        entry = entry->RightChild.get();
    }
}

std::string TKonfiguracja::ToText() const {
    std::string out;
    std::string currentSection; // in lower case
    ForEach([&](const TDaneKonf& entry) {
        const std::string_view name = entry.EntryName;
        std::size_t split = entry.SectionLength;
        // A stored section length counts only if it points at a "_" inside the name; otherwise the
        // first "_" divides it. A name without "_" is all key and has an empty section.
        if (split == TDaneKonf::npos || split >= name.size() || name[split] != '_') {
            split = name.find('_');
        }
        std::string_view section;
        std::string_view key = name;
        if (split != std::string_view::npos) {
            section = name.substr(0, split);
            key = name.substr(split + 1);
        }
        key = utf8Left(key, MaxTextLength);
        if (key.empty()) {
            return;
        }
        const std::string lowered = foldCase(section);
        // Entries with an empty section get no header at the very top, but "[]" when they follow
        // another section; LoadFromText reads that back as the empty section.
        if (lowered != currentSection) {
            currentSection = lowered;
            out += '[';
            appendOneLine(out, section);
            out += "]\r\n";
        }
        appendOneLine(out, key);
        out += '=';
        appendOneLine(out, entry.EntryValue);
        out += "\r\n";
    });
    return TextEncoding::KeepingLeadingMark(std::move(out));
}

bool TKonfiguracja::SaveToFile(const std::filesystem::path& path) const {
    try {
        AtomicFile::writeAll(path, ToText());
        return true;
    } catch (...) {
        return false;
    }
}

// Merges into the store without clearing it: a name that already exists takes the new value, so
// the last of several equal lines wins.
void TKonfiguracja::LoadFromText(std::string_view text) {
    // A byte-order mark from a text editor is not part of the first line.
    text = TextEncoding::WithoutByteOrderMark(text);
    std::string section;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Removes the "\r" of a Windows line end along with outer blanks. Blanks around "=" stay
        // part of the key or value.
        line = trim(line);
        if (line.empty() || line.front() == '#' || line.front() == ';') {
            continue;
        }
        if (line.front() == '[') {
            section = std::string(line.substr(1, line.size() >= 2 ? line.size() - 2 : 0));
            continue;
        }
        const std::size_t equals = line.find('=');
        std::string_view key;
        // A line without "=" becomes a value with an empty key; ToText leaves such entries out.
        std::string_view value = line;
        if (equals != std::string_view::npos) {
            key = line.substr(0, equals);
            value = line.substr(equals + 1);
        }
        std::string name = section;
        name += '_';
        name += key;
        TDaneKonf& entry = FindOrAdd(name);
        entry.EntryValue = std::string(utf8Left(value, MaxTextLength));
        // For section "My_App" and key "Left" the name is "My_App_Left" and the length 6, so
        // ToText restores both parts. Splitting at the first "_" would give section "My" and key
        // "App_Left".
        entry.SectionLength =
            section.find('_') == std::string::npos ? TDaneKonf::npos : section.size();
    }
}

void TKonfiguracja::LoadFromFile(const std::filesystem::path& path, bool clearFirst) {
    try {
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error)) {
            return;
        }
        std::ifstream file(path, std::ios::binary);
        if (!file) {
            return;
        }
        // Clearing waits until the file is open, so a file that exists but cannot be opened also
        // leaves the store as it was.
        if (clearFirst) {
            Clear();
        }
        const std::string text((std::istreambuf_iterator<char>(file)),
                               std::istreambuf_iterator<char>());
        LoadFromText(text);
    } catch (...) {
        // A settings file that cannot be read leaves what was read so far.
    }
}

} // namespace tavelin
