#pragma once

#include <QStringList>

#include "slicing/SliceFormats.h"

namespace tavelin {

// The items of the page's and the area's format lists, by format index.
class FormatList {
public:
    static constexpr int Automatic = SliceFormats::Automatic;
    // Whether the format's files take a quality.
    static bool takesQuality(int format) { return SliceFormats::ByIndex(format).takesQuality; }
    // The quality of the format's files when neither the area nor the page sets one.
    static int defaultQuality(int format) { return SliceFormats::ByIndex(format).defaultQuality; }

    static QStringList items() {
        QStringList captions;
        for (const SliceFormat& format : SliceFormatTable) {
            captions << QString::fromUtf8(format.caption);
        }
        return captions;
    }
};

} // namespace tavelin
