#pragma once

#include <array>

#include "effects/TEffects.h"

namespace tavelin {

// The seven effects of the menu "Efekty" as one table: what the effects dialog shows for
// each (caption, trackbar labels and range, form height) and which engine call it makes
// with the trackbar positions. Captions and labels are UTF-8.
class EffectCatalogue {
public:
    struct Trackbar {
        int Minimum;
        int Maximum;
        int Start;
        int TickFrequency;
    };
    // Positions of the trackbars tbA, tbB, tbC; hidden ones are not read.
    using Positions = std::array<int, 3>;
    // Processes target. Effects that read a second picture (ReadsSource) write into
    // target the effect of source; source and target may be the same picture. The
    // others work on target in place and never read source.
    using Call = bool (*)(TEffects& effects, Bitmap& source, Bitmap& target, Positions positions);

    struct Entry {
        const char* Caption;
        // lA, lB, lC; nullptr hides the label with its trackbar.
        std::array<const char*, 3> Labels;
        Trackbar First; // tbA; tbB and tbC, where shown, keep Designed
        int FormHeight; // outer height of the dialog; 0 keeps the designed height
        bool ReadsSource;
        Call Run;
        Call RunPlain; // the same call over the plain per-pixel versions
    };

    static constexpr int Count = 7;
    // The trackbars as designed, before a row of the table changes tbA.
    static constexpr Trackbar Designed = {-255, 255, 1, 10};
    static constexpr int ArrowStep = 5;

    // The row of effect tag 0..6; throws std::out_of_range for another number.
    static const Entry& entry(int tag);
    // Number of trackbars the effect shows: 1 or 3.
    static int trackbarCount(const Entry& entry);
    // Runs the effect's engine call with the positions clamped to their trackbars' ranges.
    static bool run(int tag, TEffects& effects, Bitmap& source, Bitmap& target,
                    Positions positions);
};

} // namespace tavelin
