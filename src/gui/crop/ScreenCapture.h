#pragma once

#include <QImage>

namespace tavelin {

// The content of the primary screen, from its top-left corner.
class ScreenCapture {
public:
    // A null image when the platform refuses to give the screen's content (a Wayland
    // session without a capture portal, for example).
    static QImage grabPrimaryScreen();
};

} // namespace tavelin
