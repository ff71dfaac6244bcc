#pragma once

#include <QStringList>

namespace tavelin {

// The items of the page's and the area's format lists, by format index.
class FormatList {
public:
    static constexpr int Automatic = 6;
    // Whether the format's files take a quality (JPEG, WebP).
    static bool takesQuality(int format) { return format == 0 || format == 4; }
    // The quality of the format's files when neither the area nor the page sets one.
    static int defaultQuality(int format) { return format == 4 ? 90 : 100; }

    static QStringList items() {
        return {QStringLiteral("Pliki JPEG"),  QStringLiteral("Pliki PNG"),
                QStringLiteral("Pliki GIF"),   QStringLiteral("Pliki BMP"),
                QStringLiteral("Pliki WebP"),  QStringLiteral("Pliki PNG (paleta)"),
                QStringLiteral("Automatyczny")};
    }
};

} // namespace tavelin
