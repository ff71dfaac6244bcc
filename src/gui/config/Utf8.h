#pragma once

#include <QString>

namespace tavelin {

// The program's own texts are written in UTF-8 in the sources.
inline QString utf8(const char* text) {
    return QString::fromUtf8(text);
}

} // namespace tavelin
