#pragma once

#include <QRect>

#include <optional>

#include "crop/CropGeometry.h"

class QMouseEvent;

namespace tavelin {

class CropRectangle;
class Document;
class WindowServices;

// The crop tool: draws the rectangle with the view's pointer handlers in the crop tool
// mode, adjusts and moves it with its own, and asks the document to crop to it or the
// window to save it. The geometry lives in CropGeometry; this class turns events into its
// calls and keeps CropRect and the rectangle widget in step with it.
class CropTool {
public:
    CropTool(Document& document, WindowServices& window, CropRectangle& rectangle);

    void ImageMouseDown(QMouseEvent* event);
    void ImageMouseMove(QMouseEvent* event);
    void ImageMouseUp(QMouseEvent* event);

    void KadrowanieMouseDown(QMouseEvent* event);
    void KadrowanieMouseMove(QMouseEvent* event);
    void KadrowanieMouseUp(QMouseEvent* event);
    void KadrowanieDblClick(QMouseEvent* event);

    // The zoom changed: the rectangle stays over the same picture area.
    void ApplyZoom();
    // Enter: the rectangle's part of the picture becomes the document's picture.
    void Crop();

    // The rectangle in picture pixels while it is shown and not empty.
    std::optional<QRect> region() const;
    const CropGeometry& geometry() const { return geometry_; }
    // The rectangle in picture pixels as it was last shown.
    QRect CropRect;

private:
    bool active() const;
    void takeScale();
    void show(); // puts the widget where the geometry says and mirrors CropRect
    void hide();

    Document& document_;
    WindowServices& window_;
    CropRectangle& rectangle_;
    CropGeometry geometry_;
    bool drawingBand_ = false;
};

} // namespace tavelin
