#include "slicing/PagePath.h"

#include "util/TextCase.h"

namespace tavelin {

namespace {

// Absolute, with ".." resolved and the links of the existing part followed. Made absolute
// first: of a relative path none of whose parts exists yet, weakly_canonical gives a
// relative path back.
std::filesystem::path resolved(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error) {
        return path.lexically_normal();
    }
    std::filesystem::path out = std::filesystem::weakly_canonical(absolute, error);
    if (error) {
        out = absolute.lexically_normal();
    }
    return out;
}

} // namespace

bool PagePath::IsHtml(const std::filesystem::path& page) {
    const std::string extension = foldCase(page.extension().string());
    return extension == ".htm" || extension == ".html";
}

bool PagePath::LiesWithin(const std::filesystem::path& folder, const std::filesystem::path& path) {
    const std::filesystem::path base = resolved(folder);
    const std::filesystem::path inside = resolved(path);
    auto b = base.begin();
    auto p = inside.begin();
    for (; b != base.end(); ++b, ++p) {
        if (b->empty()) {
            continue; // the trailing empty element of a folder written with a separator
        }
        if (p == inside.end() || *p != *b) {
            return false;
        }
    }
    return p != inside.end();
}

PagePath::Check PagePath::Of(const std::filesystem::path& projectPath,
                             const std::filesystem::path& page) {
    if (!IsHtml(page)) {
        return Check::NotHtml;
    }
    const std::filesystem::path folder = resolved(projectPath).parent_path();
    return LiesWithin(folder, page) ? Check::Usable : Check::Outside;
}

} // namespace tavelin
