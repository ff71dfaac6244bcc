#pragma once

#include "gui/document/WindowServices.h"

class QScrollArea;

namespace tavelin {

// Keeps the picture point at the centre of the visible area in place across a zoom: made
// before the zoom step changes, restored after the view took its new size.
class CentreKeeper {
public:
    CentreKeeper(QScrollArea* area, const WindowServices::ViewScaling& scaling);
    void restore(const WindowServices::ViewScaling& scaling);

private:
    QScrollArea* area_;
    double centreX_ = 0;
    double centreY_ = 0;
};

} // namespace tavelin
