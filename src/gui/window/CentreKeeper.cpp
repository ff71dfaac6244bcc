/*
 * Stores the centre of the viewport in unscaled picture coordinates and later turns it back into
 * scroll bar values at the new scale.
 */
#include "gui/window/CentreKeeper.h"

#include <QScrollArea>
#include <QScrollBar>

namespace tavelin {

CentreKeeper::CentreKeeper(QScrollArea* area, const WindowServices::ViewScaling& scaling)
    : area_(area) {
    const QSize viewport = area->viewport()->size();
    // Scroll 100, width 400, InvScaleX 0.5: centre 150. Restoring at ScaleX 4 scrolls to 600 - 200
    // = 400.
    centreX_ = (area->horizontalScrollBar()->value() + viewport.width() / 2.0) * scaling.InvScaleX;
    centreY_ = (area->verticalScrollBar()->value() + viewport.height() / 2.0) * scaling.InvScaleY;
}

void CentreKeeper::restore(const WindowServices::ViewScaling& scaling) {
    const QSize viewport = area_->viewport()->size();
    area_->widget()->resize(area_->widget()->size()); // scroll ranges follow the new size
    // The bar clamps the value, so near an edge the centre may shift.
    area_->horizontalScrollBar()->setValue(
        static_cast<int>(centreX_ * scaling.ScaleX - viewport.width() / 2.0));
    area_->verticalScrollBar()->setValue(
        static_cast<int>(centreY_ * scaling.ScaleY - viewport.height() / 2.0));
}

} // namespace tavelin
