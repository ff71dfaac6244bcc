#include "browser/FolderPictures.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "picture/PictureFiles.h"
#include "util/TextCase.h"

namespace tavelin {

std::vector<std::string> FolderPictures::list(const std::filesystem::path& folder) {
    std::vector<std::pair<std::string, std::string>> keyed; // folded name, name
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error)
        return {};
    // Stepped with an error code: a folder that fails partway (a removed network share)
    // lists what was read so far instead of throwing into the window's event loop.
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        // The name alone decides; the entry is never asked what it is.
        std::string name = entries->path().filename().string();
        if (PictureFiles::isBrowserPicture(name))
            keyed.emplace_back(foldCase(name), std::move(name));
    }
    std::sort(keyed.begin(), keyed.end());
    std::vector<std::string> names;
    names.reserve(keyed.size());
    for (auto& [key, name] : keyed)
        names.push_back(std::move(name));
    return names;
}

bool FolderPictures::before(const std::string& a, const std::string& b) {
    const std::string foldedA = foldCase(a);
    const std::string foldedB = foldCase(b);
    return foldedA != foldedB ? foldedA < foldedB : a < b;
}

int FolderPictures::find(const std::vector<std::string>& names, const std::string& name) {
    const auto exact = std::find(names.begin(), names.end(), name);
    if (exact != names.end())
        return static_cast<int>(exact - names.begin());
    const auto similar = std::find_if(names.begin(), names.end(), [&name](const std::string& n) {
        return equalsIgnoreCase(n, name);
    });
    return similar != names.end() ? static_cast<int>(similar - names.begin()) : -1;
}

int FolderPictures::step(int index, int count, bool forward) {
    if (count <= 0)
        return -1;
    if (forward)
        return index + 1 >= count || index + 1 < 0 ? 0 : index + 1;
    return index - 1 < 0 || index - 1 >= count ? count - 1 : index - 1;
}

std::vector<FolderPictures::Edit> FolderPictures::changes(const std::vector<std::string>& listed,
                                                          const std::vector<std::string>& now) {
    std::vector<Edit> edits;
    std::size_t old = 0; // the next listed entry not yet kept or removed
    int row = 0;         // its row once the edits so far are applied
    for (const std::string& name : now) {
        while (old < listed.size() && listed[old] != name && !before(name, listed[old])) {
            edits.push_back({false, row, {}}); // went
            ++old;
        }
        if (old < listed.size() && listed[old] == name) {
            ++old; // stayed
        } else {
            edits.push_back({true, row, name}); // came
        }
        ++row;
    }
    for (; old < listed.size(); ++old) {
        edits.push_back({false, row, {}});
    }
    return edits;
}

} // namespace tavelin
