#include "gui/slicing/CutTool.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <cstdlib>

#include "gui/document/Document.h"
#include "gui/document/PictureView.h"
#include "gui/document/WindowServices.h"
#include "slicing/GridOverlay.h"

namespace tavelin {

CutTool::CutTool(Document& document, WindowServices& window)
    : document_(document), window_(window) {}

bool CutTool::active() const {
    return document_.isOpen() && window_.ToolMode() == WindowServices::ToolCut;
}

void CutTool::setHoverCursor() {
    const TTabela& g = document_.grid();
    const QPoint pointer = window_.pointer();
    for (int i = 1; i <= g.CountX; ++i) {
        if (std::abs(g.CutsX[i] - pointer.x()) < HoverReach) {
            window_.view().setCursor(Qt::SplitHCursor);
            return;
        }
    }
    for (int j = 1; j <= g.CountY; ++j) {
        if (std::abs(g.CutsY[j] - pointer.y()) < HoverReach) {
            window_.view().setCursor(Qt::SplitVCursor);
            return;
        }
    }
    window_.view().unsetCursor();
}

void CutTool::ImageMouseMove(QMouseEvent* event) {
    if (!active()) {
        return;
    }
    if (document_.DragMode() == DragNone) {
        setHoverCursor();
        return;
    }
    // Only the left button with no key held drags.
    if (event->buttons() != Qt::LeftButton || event->modifiers() != Qt::NoModifier) {
        return;
    }
    const QPoint pointer = window_.pointer();
    const int position = document_.DragMode() == DragVertical ? pointer.x() : pointer.y();
    document_.dragTo(position);
}

void CutTool::ImageMouseDown(QMouseEvent* event) {
    if (!active()) {
        return;
    }
    const QPoint pointer = window_.pointer();
    if (event->button() == Qt::RightButton) {
        document_.addCut(pointer.x(), pointer.y());
    } else if (event->button() == Qt::LeftButton || event->button() == Qt::MiddleButton) {
        document_.select(pointer.x(), pointer.y());
    }
}

void CutTool::ImageMouseUp(QMouseEvent* event) {
    Q_UNUSED(event);
    if (!active()) {
        return;
    }
    window_.view().unsetCursor();
    document_.endDrag();
}

void CutTool::ImageDblClick(QMouseEvent* event) {
    // Only the left button double-clicks; for the others the second press was all.
    if (!active() || event->button() != Qt::LeftButton ||
        document_.selection().HitKind != HitArea) {
        return;
    }
    // The first click of the double-click has selected the area under the pointer.
    const std::optional<AreaRect> area =
        GridOverlay(document_.grid(), document_.selection(), 0, 0).selectedArea();
    if (area && area->width > 0 && area->height > 0) {
        document_.endDrag(); // the dialog takes the release
        window_.SaveRegionFile(QRect(area->left, area->top, area->width, area->height));
    }
}

bool CutTool::FormKeyDown(QKeyEvent* event) {
    const int kind = document_.selection().HitKind;
    if (!active() || kind == HitNone) {
        return false;
    }
    const int key = event->key();
    if (kind == HitVertical && (key == Qt::Key_Left || key == Qt::Key_Right)) {
        document_.nudgeSelectedLine(key == Qt::Key_Left ? -1 : 1);
    } else if (kind == HitHorizontal && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        document_.nudgeSelectedLine(key == Qt::Key_Up ? -1 : 1);
    } else if (key == Qt::Key_Delete) {
        document_.removeLine();
    } else if (key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Up &&
               key != Qt::Key_Down) {
        return false;
    }
    // An arrow across the selected segment moves nothing, but is the grid's key still.
    return true;
}

} // namespace tavelin
