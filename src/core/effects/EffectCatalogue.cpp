/*
 * Turns an effect number and up to three trackbar positions into one picture operation. run()
 * finds the effect's row, clamps the positions to that row's ranges and calls the row's function
 * pointer, an instance of fast<> that hands TEffects to a small effect functor. The slow<>
 * instances drive the same functors through PlainEngine, which forwards to the functions in plain.
 * Each functor therefore fixes the argument order and sign for both engines at once. The table is
 * constant, so nothing is kept here between calls.
 */
#include "effects/EffectCatalogue.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "effects/PlainEffects.h"
#include "i18n/Translate.h"

namespace tavelin {

namespace {

// The plain per-pixel operations behind the names of the fast ones, so that every call
// of the table is written once for both.
struct PlainEngine {
    // Borrowed from the caller: slow<> builds the engine for a single call, so it must not outlive
    // that call.
    TEffects& effects;
    bool AddChannels(Bitmap& b, TChannelSet c, TChannelSet w, TChannelDeltas o) {
        return plain::AddChannels(effects, b, c, w, o);
    }
    bool Contrast(Bitmap& b, TChannelSet c, TChannelDeltas l) {
        return plain::Contrast(effects, b, c, l);
    }
    bool Negative(Bitmap& b, TChannelSet c) { return plain::Negative(effects, b, c); }
    bool Noise(Bitmap& b, TChannelSet c, std::uint8_t a) { return plain::Noise(effects, b, c, a); }
    bool Saturation(Bitmap& b, TChannelSet c, std::uint8_t l) {
        return plain::Saturation(effects, b, c, l);
    }
    bool Blur(Bitmap& s, Bitmap& t, TChannelSet c, std::uint8_t r) {
        // Compares addresses, so only the very same Bitmap object pays for the copy; two distinct
        // pictures go through as they are.
        if (&s == &t) {
            // The plain version reads its source while writing the target.
            Bitmap copy = s;
            return plain::Blur(effects, copy, t, c, r);
        }
        return plain::Blur(effects, s, t, c, r);
    }
};

// Lossless for the clamped range: -255 to 255 fits 16 bits with its sign.
std::int16_t delta(int value) {
    return static_cast<std::int16_t>(value);
}
// Wraps modulo 256, so 256 would become 0 and -1 would become 255. The clamp in run() prevents
// this; a caller using a row's Run or RunPlain directly has to keep the range itself.
std::uint8_t byte(int value) {
    return static_cast<std::uint8_t>(value);
}
using Positions = EffectCatalogue::Positions;

// One call per effect, written once over either engine. Offsets and levels are in
// channel order blue, green, red, fourth byte; the fourth byte always gets 0.
struct AdjustColours {
    template <class Engine> bool operator()(Engine& e, Bitmap&, Bitmap& t, Positions p) const {
        // The trackbars run red, green, blue but the channels blue, green, red, hence the reversed
        // indexes: positions 10, 20, 30 become offsets {30, 20, 10, 0}.
        return e.AddChannels(t, AllChannels, NoChannels,
                             {delta(p[2]), delta(p[1]), delta(p[0]), 0});
    }
};
struct Blur {
    template <class Engine> bool operator()(Engine& e, Bitmap& s, Bitmap& t, Positions p) const {
        return e.Blur(s, t, AllChannels, byte(p[0]));
    }
};
struct Brightness {
    template <class Engine> bool operator()(Engine& e, Bitmap&, Bitmap& t, Positions p) const {
        // One offset for all three colours, so position 40 does the same as colour adjustment at
        // 40, 40, 40.
        return e.AddChannels(t, AllChannels, NoChannels,
                             {delta(p[0]), delta(p[0]), delta(p[0]), 0});
    }
};
struct Contrast {
    template <class Engine> bool operator()(Engine& e, Bitmap&, Bitmap& t, Positions p) const {
        return e.Contrast(t, AllChannels, {delta(p[0]), delta(p[0]), delta(p[0]), 0});
    }
};
// Position 0 applies nothing and leaves even the picture's depth alone.
struct Negative {
    template <class Engine> bool operator()(Engine& e, Bitmap&, Bitmap& t, Positions p) const {
        // The short circuit means that position 0 never reaches the engine and the result is
        // false.
        return p[0] >= 1 && e.Negative(t, AllChannels);
    }
};
struct Noise {
    template <class Engine> bool operator()(Engine& e, Bitmap&, Bitmap& t, Positions p) const {
        return e.Noise(t, AllChannels, byte(p[0]));
    }
};
// The trackbar counts towards grey: level 255 leaves the picture, level 0 is all grey.
struct Saturation {
    template <class Engine> bool operator()(Engine& e, Bitmap&, Bitmap& t, Positions p) const {
        // Positions 1 to 255 map to levels 254 to 0; position 55, for example, gives level 200.
        return e.Saturation(t, AllChannels, byte(255 - p[0]));
    }
};

// Each instance has the signature of EffectCatalogue::Call, so its address can stand in the table.
template <class Effect> bool fast(TEffects& fx, Bitmap& s, Bitmap& t, Positions p) {
    return Effect{}(fx, s, t, p);
}
template <class Effect> bool slow(TEffects& fx, Bitmap& s, Bitmap& t, Positions p) {
    PlainEngine engine{fx};
    return Effect{}(engine, s, t, p);
}

constexpr EffectCatalogue::Trackbar designed = EffectCatalogue::Designed;
// Values are minimum, maximum, start and tick spacing. run() clamps to the first two, so widening
// a range here also widens what reaches byte().
constexpr EffectCatalogue::Trackbar oneToFive = {1, 5, 1, 1};
constexpr EffectCatalogue::Trackbar offOn = {0, 1, 0, 1};
constexpr EffectCatalogue::Trackbar amount = {1, 255, 1, 5};
constexpr int singleHeight = 362;

// clang-format off
const std::array<EffectCatalogue::Entry, EffectCatalogue::Count> table = {{
    {TAVELIN_TR_NOOP("Dostosowywanie kolorów"),
     {TAVELIN_TR_NOOP("Czerwony"), TAVELIN_TR_NOOP("Zielony"), TAVELIN_TR_NOOP("Niebieski")},
     designed, 0, false,
     &fast<AdjustColours>, &slow<AdjustColours>},
    {TAVELIN_TR_NOOP("Rozmycie"), {TAVELIN_TR_NOOP("Poziom"), nullptr, nullptr},
     oneToFive, singleHeight, true,
     &fast<Blur>, &slow<Blur>},
    {TAVELIN_TR_NOOP("Jasność"), {TAVELIN_TR_NOOP("Poziom"), nullptr, nullptr},
     designed, singleHeight, false,
     &fast<Brightness>, &slow<Brightness>},
    {TAVELIN_TR_NOOP("Kontrast"), {TAVELIN_TR_NOOP("Poziom"), nullptr, nullptr},
     designed, singleHeight, false,
     &fast<Contrast>, &slow<Contrast>},
    {TAVELIN_TR_NOOP("Negatyw"), {TAVELIN_TR_NOOP("Poziom"), nullptr, nullptr},
     offOn, singleHeight, false,
     &fast<Negative>, &slow<Negative>},
    {TAVELIN_TR_NOOP("Szum"), {TAVELIN_TR_NOOP("Poziom"), nullptr, nullptr},
     amount, singleHeight, false,
     &fast<Noise>, &slow<Noise>},
    {TAVELIN_TR_NOOP("Saturacja"), {TAVELIN_TR_NOOP("Poziom"), nullptr, nullptr},
     amount, singleHeight, false,
     &fast<Saturation>, &slow<Saturation>},
}};
// clang-format on

} // namespace

const EffectCatalogue::Entry& EffectCatalogue::entry(int tag) {
    // The check must come before the cast: a tag of -1 would turn into a huge index, and
    // operator[] does not check bounds.
    if (tag < 0 || tag >= Count) {
        throw std::out_of_range("effect number out of range");
    }
    return table[static_cast<std::size_t>(tag)];
}

int EffectCatalogue::trackbarCount(const Entry& entry) {
    // Only the second label is tested, so a row must fill either one label or all three; two
    // labels would still count as 3.
    return entry.Labels[1] != nullptr ? 3 : 1;
}

bool EffectCatalogue::run(int tag, TEffects& effects, Bitmap& source, Bitmap& target,
                          Positions positions) {
    const Entry& row = entry(tag);
    // Only the first trackbar's range varies by row: a blur position of 9 becomes 5. The array is
    // passed by value, so the caller's positions stay unchanged.
    positions[0] = std::clamp(positions[0], row.First.Minimum, row.First.Maximum);
    for (std::size_t i = 1; i < positions.size(); ++i) {
        positions[i] = std::clamp(positions[i], Designed.Minimum, Designed.Maximum);
    }
    return row.Run(effects, source, target, positions);
}

} // namespace tavelin
