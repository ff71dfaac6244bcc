#pragma once

namespace tavelin {

// What the grid tells the window that owns it: which line a drag would move, and that
// the project changed.
class TTabelaOwner {
public:
    virtual ~TTabelaOwner() = default;
    // dragMode: 0 no drag, 2 a vertical line, 3 a horizontal line.
    virtual void SetDrag(int dragLine, int dragMode) = 0;
    // Told just before the grid changes, so that the owner can keep the state it had.
    virtual void MarkModified() = 0;
};

} // namespace tavelin
