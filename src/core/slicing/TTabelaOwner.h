#pragma once

namespace tavelin {

// What the grid tells the document that owns it: that the project is about to change.
class TTabelaOwner {
public:
    virtual ~TTabelaOwner() = default;
    // Told just before the grid changes, so that the owner can keep the state it had.
    virtual void MarkModified() = 0;
};

} // namespace tavelin
