#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavelin {

// Splits text at every occurrence of delimiter (which may be longer than one
// character), keeping empty pieces: "a$$b" gives "a", "", "b"; "" gives one empty
// piece. An empty delimiter gives the whole text as the one piece.
void SplitString(std::string_view text, std::string_view delimiter, std::vector<std::string>& list);

} // namespace tavelin
