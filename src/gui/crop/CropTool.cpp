#include "crop/CropTool.h"

#include <QMouseEvent>

#include "crop/CropRectangle.h"
#include "crop/PictureSizeCheck.h"
#include "document/HistoryCommands.h"
#include "document/PictureView.h"
#include "document/TfGlowny.h"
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

bool onlyLeftButton(const QMouseEvent* event) {
    return event->buttons() == Qt::LeftButton && event->modifiers() == Qt::NoModifier;
}

} // namespace

CropTool::CropTool(TfGlowny& window, CropRectangle& rectangle)
    : window_(window), rectangle_(rectangle) {
    // Whoever hides the widget (a tool switch, closing the document) hides the rectangle.
    rectangle_.visibilityChanged = [this](bool visible) {
        if (!visible) {
            geometry_.hide();
            drawingBand_ = false;
        }
    };
}

bool CropTool::active() const {
    return window_.hasDocument() && window_.ToolMode() == TfGlowny::ToolCrop;
}

void CropTool::takeScale() {
    geometry_.setScale({window_.ScaleX, window_.ScaleY, window_.InvScaleX, window_.InvScaleY});
}

void CropTool::show() {
    const CropGeometry::Rect& view = geometry_.viewRect();
    const CropGeometry::Rect& rect = geometry_.rect();
    window_.CropRect = QRect(rect.left, rect.top, rect.width, rect.height);
    rectangle_.setGeometry(view.left, view.top, view.width, view.height);
    if (rectangle_.isHidden()) {
        rectangle_.show();
        rectangle_.raise();
    }
}

void CropTool::hide() {
    rectangle_.unsetCursor();
    window_.Image->unsetCursor();
    rectangle_.hide();
}

void CropTool::ImageMouseDown(QMouseEvent* event) {
    if (!active() || window_.isFittedLayout())
        return;
    takeScale();
    const QPoint at = event->position().toPoint();
    window_.PointerX = ViewZoom::roundToInt(at.x() * window_.InvScaleX);
    window_.PointerY = ViewZoom::roundToInt(at.y() * window_.InvScaleY);
    geometry_.beginBand(window_.PointerX, window_.PointerY, at.x(), at.y());
    drawingBand_ = true;
    show();
    window_.RedrawPicture();
}

void CropTool::ImageMouseMove(QMouseEvent* event) {
    // The window has turned the position into PointerX and PointerY.
    if (!active() || !drawingBand_ || !onlyLeftButton(event) || rectangle_.isHidden())
        return;
    geometry_.extendBand(window_.PointerX, window_.PointerY);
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
    const int grip =
        geometry_.press(at.x(), at.y(), screen.x(), screen.y(), event->button() == Qt::LeftButton,
                        window_.SaveDialogRegionSaved);
    rectangle_.setCursor(gripCursor(grip));
    window_.Image->unsetCursor();
}

void CropTool::KadrowanieMouseMove(QMouseEvent* event) {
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
    const std::optional<QRect> rect = region();
    if (!rect || !PictureSizeCheck::confirm(&window_, rect->width(), rect->height()))
        return;
    Bitmap part = window_.WorkBitmap.copyRect(
        rect->left(), rect->top(), rect->left() + rect->width(), rect->top() + rect->height());
    window_.ViewScale = 0;
    window_.history->recordPicture(std::move(window_.pictureToChange()));
    window_.InstallPicture(std::move(part));
    window_.ChooseAutoColors();
    window_.OdswiezStatus();
    window_.RedrawPicture();
    hide();
}

} // namespace tavelin
