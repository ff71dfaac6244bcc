#pragma once

namespace tavelin {

class Document;
class WindowServices;

// The seven items of "Efekty": opens the effect's dialog over the document's picture; an
// applied effect becomes an undo step.
class EffectsCommand {
public:
    static void EfektyClick(Document& document, WindowServices& window, int tag);
};

} // namespace tavelin
