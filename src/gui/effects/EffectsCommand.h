#pragma once

namespace tavelin {

class TfGlowny;

// The seven items of "Efekty": opens the effect's dialog over the window's picture and
// redraws the picture afterwards, applied or not.
class EffectsCommand {
public:
    static void EfektyClick(TfGlowny& window, int tag);
};

} // namespace tavelin
