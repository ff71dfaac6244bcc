#pragma once

namespace tavelin {

class Document;
class WindowServices;

// The guides and slices a Photoshop or GIMP picture holds, as the document's grid.
class DesignGuides {
public:
    // When a picture is opened with no project beside it: its design becomes the grid, with
    // no undo step and no change to save (the picture still holds it). Says in the status
    // bar how many lines were taken; a damaged design leaves the grid empty and says why.
    static void takeOnOpen(Document& document, WindowServices& window);
    // "Wczytaj linie pomocnicze": the design replaces the grid as one undo step.
    static void takeOnRequest(Document& document, WindowServices& window);
};

} // namespace tavelin
