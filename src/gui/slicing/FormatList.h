#pragma once

#include <QStringList>

namespace tavelin {

// The items of the page's and the area's format lists, by format index.
class FormatList {
public:
    static QStringList items() {
        return {QStringLiteral("Pliki JPEG"), QStringLiteral("Pliki PNG"),
                QStringLiteral("Pliki GIF"), QStringLiteral("Pliki BMP"),
                QStringLiteral("Pliki WebP")};
    }
};

} // namespace tavelin
