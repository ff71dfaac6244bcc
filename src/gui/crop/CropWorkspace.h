#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>

#include "crop/CropRectangle.h"

#include <functional>

class QKeyEvent;
class QMouseEvent;

namespace tavelin {

class CropTool;
class TfGlowny;

// The commands that change the picture itself: the crop tool with its rectangle on the
// view, the resize dialog, copy and paste through the clipboard and the screen capture.
// The window calls it from its handlers; a new picture reaches the document through the
// window's InstallPicture.
class CropWorkspace : public QObject {
    Q_OBJECT

public:
    explicit CropWorkspace(TfGlowny& window);
    ~CropWorkspace() override;

    CropTool& cropTool() const { return *cropTool_; }
    CropRectangle* rectangle() const { return rectangle_; }

    void acKopiujDoSchowkaExecute();
    void acWklejZeSchowkaExecute();
    void acWklejZrzutExecute();
    void acWielkoscExecute();

    // Where the screen capture comes from; a null image means that the platform refused.
    std::function<QImage()> grabScreen;
    // How long the screen capture waits for the windows under the main window to repaint.
    int captureDelayMilliseconds = 300;

private:
    TfGlowny& window_;
    QPointer<CropRectangle> rectangle_;
    CropTool* cropTool_;
};

} // namespace tavelin
