#pragma once

#include <QLatin1Char>
#include <QString>

namespace tavelin {

// A pasted or captured picture is in no file: its name is this pseudo-name, which no file
// has. It has no extension, so the picture cannot be saved under it, and it begins with
// ':', which no full path does.
inline QString memoryPictureName() {
    return QStringLiteral("::memory::");
}

// Whether a picture's name is the pseudo-name of a picture in no file.
inline bool isMemoryPictureName(const QString& name) {
    return name.startsWith(QLatin1Char(':'));
}

} // namespace tavelin
