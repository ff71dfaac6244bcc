/*
 * Turns mouse events into a crop rectangle. Events on the view draw a new band, while events on
 * the rectangle widget move or resize the existing one; both change the geometry first and then
 * call show() to bring the widget and CropRect into line. The current view scale has to be handed
 * to the geometry before view positions are used. Hiding the widget also empties the geometry, so
 * region() then yields nothing and neither cropping nor saving goes ahead.
 */
#include "gui/crop/CropTool.h"

#include <QMouseEvent>

#include "gui/crop/CropRectangle.h"
#include "gui/crop/PictureSizeCheck.h"
#include "gui/document/Document.h"
#include "gui/document/PictureView.h"
#include "gui/document/WindowServices.h"
#include "pixels/ViewZoom.h"

namespace tavelin {

namespace {

Qt::CursorShape gripCursor(int grip) {
    switch (grip) {
    case 1:
    case 2:
        return Qt::SizeFDiagCursor;
    case 3:
    case 4:
        return Qt::SizeBDiagCursor;
    case 5:
    case 6:
        return Qt::SizeHorCursor;
    case 7:
    case 8:
        return Qt::SizeVerCursor;
    default:
        return Qt::SizeAllCursor;
    }
}

// Compares the whole button set, so a second held button or any modifier key stops the drag from
// being followed.
bool onlyLeftButton(const QMouseEvent* event) {
    return event->buttons() == Qt::LeftButton && event->modifiers() == Qt::NoModifier;
}

} // namespace

CropTool::CropTool(Document& document, WindowServices& window, CropRectangle& rectangle)
    : document_(document), window_(window), rectangle_(rectangle) {
    // Whoever hides the widget (a tool switch, closing the document) hides the rectangle.
    rectangle_.visibilityChanged = [this](bool visible) {
        // Ending the band here makes a later mouse release do nothing, so it cannot bring the
        // rectangle back.
        if (!visible) {
            geometry_.hide();
            drawingBand_ = false;
        }
    };
}

bool CropTool::active() const {
    return document_.isOpen() && window_.ToolMode() == WindowServices::ToolCrop;
}

void CropTool::takeScale() {
    const WindowServices::ViewScaling& s = window_.viewScaling();
    geometry_.setScale({s.ScaleX, s.ScaleY, s.InvScaleX, s.InvScaleY});
}

void CropTool::show() {
    const CropGeometry::Rect& view = geometry_.viewRect();
    const CropGeometry::Rect& rect = geometry_.rect();
    CropRect = QRect(rect.left, rect.top, rect.width, rect.height);
    rectangle_.setGeometry(view.left, view.top, view.width, view.height);
    if (rectangle_.isHidden()) {
        rectangle_.show();
        rectangle_.raise();
    }
}

void CropTool::hide() {
    rectangle_.unsetCursor();
    window_.view().unsetCursor();
    // The widget's visibility callback clears the geometry and the band flag.
    rectangle_.hide();
}

void CropTool::ImageMouseDown(QMouseEvent* event) {
    if (!active() || window_.isFittedLayout())
        return;
    takeScale();
    const QPoint at = event->position().toPoint();
    const WindowServices::ViewScaling& s = window_.viewScaling();
    // View position to picture pixel: at double zoom InvScaleX is 0.5, so x = 150 becomes 75. The
    // band starts from both forms.
    const QPoint pointer(ViewZoom::roundToInt(at.x() * s.InvScaleX),
                         ViewZoom::roundToInt(at.y() * s.InvScaleY));
    window_.setPointer(pointer);
    geometry_.beginBand(pointer.x(), pointer.y(), at.x(), at.y());
    drawingBand_ = true;
    show();
    window_.view().update();
}

void CropTool::ImageMouseMove(QMouseEvent* event) {
    // The window has turned the position into picture pixels.
    if (!active() || !drawingBand_ || !onlyLeftButton(event) || rectangle_.isHidden())
        return;
    geometry_.extendBand(window_.pointer().x(), window_.pointer().y());
    show();
}

void CropTool::ImageMouseUp(QMouseEvent*) {
    if (!drawingBand_)
        return;
    drawingBand_ = false;
    geometry_.endBand();
    show();
}

void CropTool::KadrowanieMouseDown(QMouseEvent* event) {
    takeScale();
    const QPoint at = event->position().toPoint();
    const QPoint screen = event->globalPosition().toPoint();
    // The grip is found from the position inside the widget, but dragging is measured in screen
    // coordinates, because the widget itself moves under the pointer and local positions would
    // shift with it.
    const int grip = geometry_.press(at.x(), at.y(), screen.x(), screen.y(),
                                     event->button() == Qt::LeftButton, window_.regionSavedMark());
    rectangle_.setCursor(gripCursor(grip));
    window_.view().unsetCursor();
}

void CropTool::KadrowanieMouseMove(QMouseEvent* event) {
    // With no button down, moving only updates the cursor for the grip under the pointer; during a
    // drag the cursor chosen at the press stays.
    if (event->buttons() == Qt::NoButton) {
        const QPoint at = event->position().toPoint();
        rectangle_.setCursor(gripCursor(
            CropGeometry::gripAt(at.x(), at.y(), rectangle_.width(), rectangle_.height())));
        return;
    }
    if (!onlyLeftButton(event))
        return;
    const QPoint screen = event->globalPosition().toPoint();
    if (geometry_.drag(screen.x(), screen.y()))
        show();
}

void CropTool::KadrowanieMouseUp(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    geometry_.release();
    show();
}

void CropTool::KadrowanieDblClick(QMouseEvent*) {
    const std::optional<QRect> rect = region();
    if (rect)
        window_.SaveRegionFile(*rect);
}

void CropTool::ApplyZoom() {
    // The scale is taken even while the rectangle is hidden, but only a visible one is placed
    // again, since show() would reveal it.
    takeScale();
    if (!rectangle_.isHidden())
        show();
}

std::optional<QRect> CropTool::region() const {
    if (rectangle_.isHidden() || geometry_.isEmpty())
        return std::nullopt;
    const CropGeometry::Rect& rect = geometry_.rect();
    return QRect(rect.left, rect.top, rect.width, rect.height);
}

void CropTool::Crop() {
    // A copy of the rectangle, so it stays valid when hide() clears the geometry. A missing region
    // or a refused size check leaves the document untouched.
    const std::optional<QRect> rect = region();
    if (!rect || !PictureSizeCheck::confirm(window_.dialogParent(), rect->width(), rect->height()))
        return;
    // The far edges are left + width and top + height, one more than QRect's right() and bottom():
    // 30 x 40 at (10, 20) passes 10, 20, 40, 60. The part must be copied out before
    // replacePicture() changes the document's picture.
    Bitmap part = document_.WorkBitmap.copyRect(
        rect->left(), rect->top(), rect->left() + rect->width(), rect->top() + rect->height());
    window_.setViewScale(0);
    document_.replacePicture(std::move(part));
    document_.chooseAutoColors();
    // The old rectangle refers to pixels of the replaced picture, so it is dropped.
    hide();
}

} // namespace tavelin
