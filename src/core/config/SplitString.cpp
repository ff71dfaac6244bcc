/*
 * Collects the pieces between delimiters from left to right into the caller's list, which is
 * emptied first.
 */
#include "config/SplitString.h"

namespace tavelin {

void SplitString(std::string_view text, std::string_view delimiter,
                 std::vector<std::string>& list) {
    list.clear();
    // An empty delimiter would be found at start every time, and the loop would never advance.
    if (delimiter.empty()) {
        list.emplace_back(text);
        return;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t found = text.find(delimiter, start);
        if (found == std::string_view::npos) {
            list.emplace_back(text.substr(start));
            return;
        }
        list.emplace_back(text.substr(start, found - start));
        start = found + delimiter.size();
    }
}

} // namespace tavelin
