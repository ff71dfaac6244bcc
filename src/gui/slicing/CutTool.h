#pragma once

class QKeyEvent;
class QMouseEvent;

namespace tavelin {

class Document;
class WindowServices;

// The cut tool: turns mouse and keys on the picture view into edits of the document's grid.
// The right button cuts, the left or middle button selects and arms a drag, dragging with
// the left button alone moves the armed line, the arrow keys nudge the selected segment's
// line and Delete removes it. Lines never pass their neighbours or leave the picture.
class CutTool {
public:
    CutTool(Document& document, WindowServices& window);

    // Each handler runs after the window has taken the pointer position (picture pixels);
    // the press acts at that last position.
    void ImageMouseMove(QMouseEvent* event);
    void ImageMouseDown(QMouseEvent* event);
    void ImageMouseUp(QMouseEvent* event);
    // Saves the selected area as a picture of its own.
    void ImageDblClick(QMouseEvent* event);
    // The window's key preview; returns whether the key acted on the grid (it still
    // reaches the focused control).
    bool FormKeyDown(QKeyEvent* event);

    // How near the pointer must be to a line for the split cursor; a press selects a
    // segment less than five pixels from its line (TTabela::HitTest).
    static constexpr int HoverReach = 4;

private:
    bool active() const;
    void setHoverCursor();

    Document& document_;
    WindowServices& window_;
};

} // namespace tavelin
