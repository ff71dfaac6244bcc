#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>

#include "gui/crop/CropRectangle.h"

#include <functional>

class QKeyEvent;
class QMouseEvent;

namespace tavelin {

class CropTool;
class Document;
class WindowServices;

// The commands that change the picture itself: the crop tool with its rectangle on the
// view, the resize dialog, copy and paste through the clipboard and the screen capture.
// The window calls it from its handlers; a new picture reaches the document through
// Document::replacePicture or openPicture.
class CropWorkspace : public QObject {
    Q_OBJECT

public:
    CropWorkspace(Document& document, WindowServices& window);
    ~CropWorkspace() override;

    CropTool& cropTool() const { return *cropTool_; }
    CropRectangle* rectangle() const { return rectangle_; }
    // Hides the rectangle and its cursors (another tool, another picture).
    void hideRectangle();

    void acKopiujDoSchowkaExecute();
    void acWklejZeSchowkaExecute();
    void acWklejZrzutExecute();
    void acWielkoscExecute();

    // Where the screen capture comes from; a null image means that the platform refused.
    std::function<QImage()> grabScreen;
    // How long the screen capture waits for the windows under the main window to repaint.
    int captureDelayMilliseconds = 300;

private:
    Document& document_;
    WindowServices& window_;
    QPointer<CropRectangle> rectangle_;
    CropTool* cropTool_;
};

} // namespace tavelin
