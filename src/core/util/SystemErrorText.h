#pragma once

#include <string>

namespace tavelin {

// The Polish words for a system error number (errno), for the program's messages; the C
// library's own text is English here. A number without words of its own is named with
// that text and its number.
std::string SystemErrorText(int errorNumber);

} // namespace tavelin
