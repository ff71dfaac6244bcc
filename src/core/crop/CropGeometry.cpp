/*
 * Keeps one crop rectangle in two coordinate systems, picture pixels in rect_ and view pixels in
 * view_, and turns pointer events into changes of both. A new band goes through beginBand,
 * extendBand and endBand; an existing one goes through press, drag and release, where press
 * records the anchors and start_ that drag measures from. Resizing writes rect_ and derives view_
 * from it, while moving shifts only view_ until release carries the position back to rect_.
 */
#include "crop/CropGeometry.h"

#include <cstdlib>

#include "pixels/ViewZoom.h"

namespace tavelin {

namespace {

int roundToInt(double value) {
    return ViewZoom::roundToInt(value);
}

} // namespace

// The bands overlap in a small rectangle and the order of the tests decides: at (2, 2) in a 5 x 5
// one all four flags are true and the answer is 1.
int CropGeometry::gripAt(int x, int y, int width, int height) {
    const bool left = x <= 3;
    const bool top = y <= 3;
    const bool right = x > width - 4;
    const bool bottom = y > height - 4;
    if (left && top)
        return 1;
    if (right && bottom)
        return 2;
    if (left && bottom)
        return 3;
    if (right && top)
        return 4;
    if (left)
        return 5;
    if (right)
        return 6;
    if (top)
        return 7;
    if (bottom)
        return 8;
    return 9;
}

CropGeometry::Rect CropGeometry::placement(const Rect& rect, const Scale& scale) {
    return {roundToInt(rect.left * scale.x), roundToInt(rect.top * scale.y),
            roundToInt(rect.width * scale.x), roundToInt(rect.height * scale.y)};
}

// rect_ is the master and stays untouched. The scale is stored even while hidden, because the next
// band converts with it.
void CropGeometry::setScale(const Scale& scale) {
    scale_ = scale;
    if (visible_)
        view_ = placement(rect_, scale_);
}

void CropGeometry::hide() {
    visible_ = false;
    moving_ = false;
}

void CropGeometry::beginBand(int pointerX, int pointerY, int viewX, int viewY) {
    rect_ = {pointerX, pointerY, 0, 0};
    // The view shows one pixel at once although rect_ is still 0 x 0, so a click without a drag
    // leaves isEmpty() true.
    view_ = {viewX, viewY, 1, 1};
    visible_ = true;
    moving_ = false;
}

void CropGeometry::extendBand(int pointerX, int pointerY) {
    if (!visible_)
        return;
    // The size is signed while drawing and rect_.left stays at the press point: pressed at 50 and
    // dragged to 30 gives width -20, shown from 30 with width 20 at scale 1.
    rect_.width = pointerX - rect_.left;
    rect_.height = pointerY - rect_.top;
    view_.left = roundToInt((rect_.width <= 0 ? rect_.left + rect_.width : rect_.left) * scale_.x);
    view_.top = roundToInt((rect_.height <= 0 ? rect_.top + rect_.height : rect_.top) * scale_.y);
    view_.width = std::abs(roundToInt(rect_.width * scale_.x));
    view_.height = std::abs(roundToInt(rect_.height * scale_.y));
}

void CropGeometry::endBand() {
    // The corner has to move before the sign is dropped: left 50 with width -20 becomes left 30,
    // width 20.
    if (rect_.width < 0)
        rect_.left += rect_.width;
    if (rect_.height < 0)
        rect_.top += rect_.height;
    rect_.width = std::abs(rect_.width);
    rect_.height = std::abs(rect_.height);
}

int CropGeometry::press(int x, int y, int screenX, int screenY, bool leftButton,
                        bool& regionSavedMark) {
    grip_ = gripAt(x, y, view_.width, view_.height);
    // Other buttons only update the grip; the anchors and start_ keep their values.
    if (!leftButton)
        return grip_;
    if (!moving_ && grip_ == 9) {
        moveAnchorX_ = screenX;
        moveAnchorY_ = screenY;
        if (regionSavedMark)
            regionSavedMark = false;
        else
            moving_ = true;
    }
    gripAnchorX_ = screenX;
    gripAnchorY_ = screenY;
    // Taken from view_, so it can differ from rect_ by rounding: at scale 0.5 a left of 101 is
    // shown at 50 and comes back as 100.
    start_ = {roundToInt(view_.left * scale_.invX), roundToInt(view_.top * scale_.invY),
              roundToInt(view_.width * scale_.invX), roundToInt(view_.height * scale_.invY)};
    return grip_;
}

bool CropGeometry::drag(int screenX, int screenY) {
    // Distances run from the press, not from the previous call, so rounding does not add up during
    // a drag.
    const int dx = roundToInt((screenX - gripAnchorX_) * scale_.invX);
    const int dy = roundToInt((screenY - gripAnchorY_) * scale_.invY);
    const Rect before = view_;
    if (grip_ == 9) {
        if (moving_) {
            // rect_ keeps its old position during the move, so each call applies the whole offset
            // once.
            const int mx = roundToInt((screenX - moveAnchorX_) * scale_.invX);
            const int my = roundToInt((screenY - moveAnchorY_) * scale_.invY);
            view_.left = roundToInt((rect_.left + mx) * scale_.x);
            view_.top = roundToInt((rect_.top + my) * scale_.y);
        }
        return view_ != before;
    }
    // A side whose new size would fall below 2 picture pixels stays where it is.
    bool changed = false;
    // Left and width change together to hold the right side still. From width 10, dx 8 leaves 2
    // and is taken; dx 9 is refused and the last accepted values remain. Each axis is tested
    // alone, so a corner can go on moving along the other one.
    if (movesLeft(grip_) && start_.width - dx >= 2) {
        rect_.left = start_.left + dx;
        rect_.width = start_.width - dx;
        changed = true;
    }
    if (movesTop(grip_) && start_.height - dy >= 2) {
        rect_.top = start_.top + dy;
        rect_.height = start_.height - dy;
        changed = true;
    }
    if (movesRight(grip_) && start_.width + dx >= 2) {
        rect_.width = start_.width + dx;
        changed = true;
    }
    if (movesBottom(grip_) && start_.height + dy >= 2) {
        rect_.height = start_.height + dy;
        changed = true;
    }
    if (changed)
        view_ = placement(rect_, scale_);
    return view_ != before;
}

void CropGeometry::release() {
    moving_ = false;
    rect_.left = roundToInt(view_.left * scale_.invX);
    rect_.top = roundToInt(view_.top * scale_.invY);
}

} // namespace tavelin
