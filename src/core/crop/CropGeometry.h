#pragma once

namespace tavelin {

// The crop rectangle and its dragging, in picture pixels (the rectangle) and view pixels
// (where it is shown). It knows nothing of widgets: the crop tool feeds it pointer
// positions and shows viewRect(). The rectangle is not clamped to the picture.
class CropGeometry {
public:
    struct Rect {
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
        bool operator==(const Rect&) const = default;
    };
    struct Scale {
        double x = 1.0; // view pixels per picture pixel
        double y = 1.0;
        double invX = 1.0; // picture pixels per view pixel
        double invY = 1.0;
    };

    // The part of a W x H rectangle under (x, y), both inside it, in view pixels. The
    // nine tests are made in this order: 1 top-left, 2 bottom-right, 3 bottom-left,
    // 4 top-right, 5 left, 6 right, 7 top, 8 bottom, 9 inside. The left and top bands are
    // 4 pixels wide, the right and bottom ones 3.
    static int gripAt(int x, int y, int width, int height);
    static bool movesLeft(int grip) { return grip == 1 || grip == 3 || grip == 5; }
    static bool movesTop(int grip) { return grip == 1 || grip == 4 || grip == 7; }
    static bool movesRight(int grip) { return grip == 2 || grip == 4 || grip == 6; }
    static bool movesBottom(int grip) { return grip == 2 || grip == 3 || grip == 8; }

    // Where a rectangle of picture pixels is shown, each value rounded halves to even.
    static Rect placement(const Rect& rect, const Scale& scale);

    const Rect& rect() const { return rect_; }
    const Rect& viewRect() const { return view_; }
    bool visible() const { return visible_; }
    int grip() const { return grip_; }
    bool moving() const { return moving_; }
    // A press without a drag leaves a rectangle that nothing can be made of.
    bool isEmpty() const { return rect_.width <= 0 || rect_.height <= 0; }

    // The zoom changed: the visible rectangle stays over the same picture area.
    void setScale(const Scale& scale);
    void hide();

    // A new rubber band: press at picture (pointerX, pointerY), view (viewX, viewY).
    void beginBand(int pointerX, int pointerY, int viewX, int viewY);
    // The left button drags the band to picture (pointerX, pointerY).
    void extendBand(int pointerX, int pointerY);
    // The release: a band drawn up or left becomes the same rectangle drawn down-right.
    void endBand();

    // A press at (x, y) inside the shown rectangle, screen position (screenX, screenY).
    // Returns the grip. regionSavedMark is the save dialog's mark: a press in the move
    // zone clears it instead of starting a move.
    int press(int x, int y, int screenX, int screenY, bool leftButton, bool& regionSavedMark);
    // The left button drags to screen position (screenX, screenY). True when the shown
    // rectangle changed.
    bool drag(int screenX, int screenY);
    // The left button is released: a move takes effect here.
    void release();

private:
    Rect rect_;
    Rect view_;
    Rect start_; // the rectangle at the last left press on it
    Scale scale_;
    bool visible_ = false;
    int grip_ = 9;
    bool moving_ = false;
    int gripAnchorX_ = 0;
    int gripAnchorY_ = 0;
    int moveAnchorX_ = 0;
    int moveAnchorY_ = 0;
};

} // namespace tavelin
