#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tavelin {

// The pictures of one folder as the browser lists them: bare names of every entry whose
// extension, in lower case, is one of the browser's eight (sub-folders included, hidden
// entries included, not recursive), sorted without regard to letter case.
class FolderPictures {
public:
    // Reads names only and decodes nothing. A folder that cannot be read gives an empty
    // list; entries that vanish while being read are left out.
    static std::vector<std::string> list(const std::filesystem::path& folder);

    // The browser's order: letter case folded first, then byte order, so that names that
    // differ only in case (possible on this system) keep one fixed order.
    static bool before(const std::string& a, const std::string& b);

    // Position of name in the list: the entry of exactly that name, else the first equal
    // to it without regard to letter case; -1 when there is none.
    static int find(const std::vector<std::string>& names, const std::string& name);

    // One step of turning a listed folder into the folder as it is now: at row, remove the
    // entry there or insert name before it.
    struct Edit {
        bool insert = false;
        int row = 0;
        std::string name; // of an insertion
    };
    // The steps, applied in order, that turn listed into now (both in the browser's
    // order): what went is removed, what came is inserted, what stayed is left alone.
    static std::vector<Edit> changes(const std::vector<std::string>& listed,
                                     const std::vector<std::string>& now);

    // The next (forward) or previous entry from index among count, wrapping at both
    // ends; from -1 (no entry) next gives the first and previous the last.
    static int step(int index, int count, bool forward);
};

} // namespace tavelin
