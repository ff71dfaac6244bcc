#include "slicing/CutTool.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <cstdlib>

#include "document/PictureView.h"
#include "document/TfGlowny.h"
#include "slicing/GridOverlay.h"

namespace tavelin {

CutTool::CutTool(TfGlowny& window, std::function<void()> gridChanged)
    : window_(window), gridChanged_(std::move(gridChanged)) {}

bool CutTool::active() const {
    return window_.hasDocument() && window_.ToolMode() == TfGlowny::ToolCut;
}

void CutTool::setHoverCursor() {
    const TTabela& g = window_.Grid;
    for (int i = 1; i <= g.CountX; ++i) {
        if (std::abs(g.CutsX[i] - window_.PointerX) < HoverReach) {
            window_.Image->setCursor(Qt::SplitHCursor);
            return;
        }
    }
    for (int j = 1; j <= g.CountY; ++j) {
        if (std::abs(g.CutsY[j] - window_.PointerY) < HoverReach) {
            window_.Image->setCursor(Qt::SplitVCursor);
            return;
        }
    }
    window_.Image->unsetCursor();
}

void CutTool::ImageMouseMove(QMouseEvent* event) {
    if (!active()) {
        return;
    }
    if (window_.DragMode == DragNone) {
        setHoverCursor();
        return;
    }
    // Only the left button with no key held drags.
    if (event->buttons() != Qt::LeftButton || event->modifiers() != Qt::NoModifier) {
        return;
    }
    const int position = window_.DragMode == DragVertical ? window_.PointerX : window_.PointerY;
    if (window_.Grid.MoveLine(window_.DragMode, window_.DragLine, position)) {
        gridChanged_();
    }
}

void CutTool::ImageMouseDown(QMouseEvent* event) {
    if (!active()) {
        return;
    }
    if (event->button() == Qt::RightButton) {
        window_.Grid.AddCut(window_.PointerX, window_.PointerY);
    } else if (event->button() == Qt::LeftButton || event->button() == Qt::MiddleButton) {
        window_.Grid.HitTest(window_.PointerX, window_.PointerY);
    }
    gridChanged_();
}

void CutTool::ImageMouseUp(QMouseEvent* event) {
    Q_UNUSED(event);
    if (!active()) {
        return;
    }
    window_.Image->unsetCursor();
    window_.DragMode = DragNone;
}

void CutTool::ImageDblClick(QMouseEvent* event) {
    // Only the left button double-clicks; for the others the second press was all.
    if (!active() || event->button() != Qt::LeftButton || window_.Grid.HitKind != HitArea) {
        return;
    }
    // The first click of the double-click has selected the area under the pointer.
    const std::optional<AreaRect> area = GridOverlay(window_.Grid, 0, 0).selectedArea();
    if (area && area->width > 0 && area->height > 0) {
        window_.DragMode = DragNone; // the dialog takes the release
        window_.SaveRegionFile(QRect(area->left, area->top, area->width, area->height));
    }
}

bool CutTool::FormKeyDown(QKeyEvent* event) {
    TTabela& g = window_.Grid;
    if (!active() || g.HitKind == HitNone) {
        return false;
    }
    const int key = event->key();
    if (g.HitKind == HitVertical && (key == Qt::Key_Left || key == Qt::Key_Right)) {
        g.MoveLine(DragVertical, g.HitCol, g.CutsX[g.HitCol] + (key == Qt::Key_Left ? -1 : 1));
    } else if (g.HitKind == HitHorizontal && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        g.MoveLine(DragHorizontal, g.HitRow, g.CutsY[g.HitRow] + (key == Qt::Key_Up ? -1 : 1));
    } else if (key == Qt::Key_Delete) {
        g.RemoveLine();
    } else if (key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Up &&
               key != Qt::Key_Down) {
        return false;
    }
    gridChanged_();
    return true;
}

} // namespace tavelin
