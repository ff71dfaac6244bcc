#include "gui/crop/ScreenCapture.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

namespace tavelin {

QImage ScreenCapture::grabPrimaryScreen() {
    // Wayland gives no program the content of other windows; an image from there would
    // be empty or black rather than the screen.
    if (QGuiApplication::platformName().startsWith("wayland"))
        return QImage();
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return QImage();
    // Window 0 is the root window; the area is the primary screen's, in its own
    // coordinates.
    const QPixmap shot = screen->grabWindow(0);
    if (shot.isNull())
        return QImage();
    return shot.toImage();
}

} // namespace tavelin
