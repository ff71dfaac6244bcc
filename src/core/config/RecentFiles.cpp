/*
 * Keeps the paths in a vector with the newest at the front and carries them to and from numbered
 * INI keys. Add and SetMaximum shorten the list through cut, and Load stops at the maximum, so it
 * never outgrows maximum_. That maximum also decides which keys Load and Save touch.
 */
#include "config/RecentFiles.h"

#include "config/IniFile.h"
#include "util/TextCase.h"

#include <algorithm>

namespace tavelin {

void RecentFiles::SetMaximum(int maximum) {
    // The lower bound of 0 matters to cut, whose cast would turn a negative maximum into a huge
    // size.
    maximum_ = std::clamp(maximum, 0, MaximumLimit);
    cut();
}

void RecentFiles::cut() {
    if (items_.size() > static_cast<std::size_t>(maximum_)) {
        items_.resize(static_cast<std::size_t>(maximum_));
    }
}

void RecentFiles::Add(std::string_view path) {
    if (path.empty()) {
        return;
    }
    const std::string folded = foldCase(path);
    const auto same = std::find_if(items_.begin(), items_.end(), [&](const std::string& item) {
        return foldCase(item) == folded;
    });
    if (same != items_.end()) {
        items_.erase(same);
    }
    items_.insert(items_.begin(), std::string(path));
    cut();
}

bool RecentFiles::MoveToFront(std::size_t index) {
    if (index >= items_.size()) {
        return false;
    }
    // Only the entries up to index shift: index 2 turns a, b, c, d into c, a, b, d.
    std::rotate(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(index),
                items_.begin() + static_cast<std::ptrdiff_t>(index) + 1);
    return true;
}

void RecentFiles::Load(const IniFile& ini, std::string_view section) {
    items_.clear();
    for (int i = 1; i <= maximum_; ++i) {
        std::string value = ini.ReadString(section, "MRU" + std::to_string(i), "");
        if (!value.empty()) {
            // Gaps close up: with only MRU1 and MRU3 filled, the list has two entries, and Save
            // numbers them 1 and 2.
            items_.push_back(std::move(value));
        }
    }
}

void RecentFiles::Save(IniFile& ini, std::string_view section) const {
    for (int i = 1; i <= maximum_; ++i) {
        const std::string key = "MRU" + std::to_string(i);
        if (static_cast<std::size_t>(i) <= items_.size()) {
            ini.WriteString(section, key, items_[static_cast<std::size_t>(i) - 1]);
        } else {
            ini.DeleteKey(section, key);
        }
    }
}

std::string RecentFiles::MenuCaption(std::size_t index, std::string_view path) {
    std::string caption;
    if (index < 9) {
        caption = "&" + std::string(1, static_cast<char>('1' + index)) + " ";
    } else if (index < 35) {
        caption = "&" + std::string(1, static_cast<char>('A' + (index - 9))) + " ";
    }
    for (const char c : path) {
        caption += c;
        if (c == '&') {
            caption += '&';
        }
    }
    return caption;
}

} // namespace tavelin
