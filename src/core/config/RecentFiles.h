#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavelin {

class IniFile;

// The list of recently opened files, newest first, with a maximum length; whenever an
// entry is added or the maximum changes, entries past the maximum are dropped.
class RecentFiles {
public:
    static constexpr int DesignMaximum = 20;
    // An upper bound for a maximum read from a hand-edited settings file.
    static constexpr int MaximumLimit = 1000;

    const std::vector<std::string>& Items() const { return items_; }
    int Maximum() const { return maximum_; }
    // Negative values count as 0, values above MaximumLimit as MaximumLimit.
    void SetMaximum(int maximum);

    // Puts path at the front; an entry naming the same file, compared without regard to
    // letter case, moves there and takes the path as now given.
    void Add(std::string_view path);
    // Moves the entry at index to the front (a chosen entry); false for a bad index.
    bool MoveToFront(std::size_t index);
    void Clear() { items_.clear(); }

    // Empties the list and reads keys "MRU1".."MRU<maximum>" of section; empty values are
    // skipped.
    void Load(const IniFile& ini, std::string_view section);
    // Writes the entries as "MRU1".. (1 is the newest) and deletes the keys after them
    // up to the maximum; keys past the maximum are left as they are.
    void Save(IniFile& ini, std::string_view section) const;

    // The menu caption of entry index: "&1 path" .. "&9 path", "&A path" .. "&Z path",
    // then the path alone; an "&" of the path is doubled so that it shows as itself.
    static std::string MenuCaption(std::size_t index, std::string_view path);

private:
    void cut();

    std::vector<std::string> items_;
    int maximum_ = DesignMaximum;
};

} // namespace tavelin
