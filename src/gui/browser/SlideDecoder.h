#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include "pixels/Bitmap.h"

namespace tavelin {

// Makes the picture a slide shows: decoded once and fitted to the screen once, so that
// every frame of a transition only scales a screen-sized picture. Safe to call on any
// thread.
class SlideDecoder {
public:
    // Reads the file and fits it to bounds (device pixels). Throws the reader's error.
    static QImage decodeFitted(const QString& path, QSize bounds);

    // Lets the calling worker thread give way to the user-interface thread whenever both
    // want the same core, so that decoding never delays a frame. For threads of the
    // show's own pool only.
    static void giveWayToFrames();

    // A picture larger than bounds shrunk to fit with its aspect ratio kept, with smooth
    // filtering; a smaller one at its own size. The result is opaque RGB32.
    static QImage fit(const Bitmap& picture, QSize bounds);
};

} // namespace tavelin
