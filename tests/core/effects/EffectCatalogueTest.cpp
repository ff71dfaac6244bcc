/*
 * Checks the table that drives the effects dialog: its captions, labels and trackbar ranges, and
 * the engine call behind each entry. An effect is chosen by its tag, which is also its row number
 * here, and is run once directly on TEffects and again through the catalogue on equal copies of a
 * random picture. The results must match byte for byte. The other tests cover positions that apply
 * nothing or lie out of range, running in place and unknown tags.
 */
#include "effects/EffectCatalogue.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "EffectsTestSupport.h"
#include "util/Random.h"

using namespace tavelin;
using tavelin::testing::randomBitmap;

namespace {

using Positions = EffectCatalogue::Positions;
using Trackbar = EffectCatalogue::Trackbar;

// The dialog's per-effect table, as the dialog must show it, with the engine call each
// row must make (e: engine, s: source picture, t: target picture, p: positions).
struct Row {
    const char* caption;
    // A null label stands for a trackbar the effect does not show. The second label therefore
    // tells effects with three trackbars from those with one.
    const char* labels[3];
    Trackbar first;
    int formHeight;
    Positions positions;
    std::function<void(TEffects& e, Bitmap& s, Bitmap& t)> expected;
};

// The position is not always passed on as it stands. For saturation the engine gets 255 minus the
// position, so 60 arrives as 195.
TEST(EffectCatalogue, EachRowMatchesTheDialogTableAndMakesItsEngineCall) {
    const Trackbar designed = {-255, 255, 1, 10};
    // clang-format off
    const Row rows[] = {
        {"Dostosowywanie kolorów", {"Czerwony", "Zielony", "Niebieski"}, designed, 0, {-40, 7, 90},
         [](TEffects& e, Bitmap&, Bitmap& t) {
             // The trackbars run red, green, blue but the engine counts channels from blue, so
             // positions -40, 7, 90 arrive as 90, 7, -40. The fourth channel gets 0 and keeps its
             // value.
             e.AddChannels(t, AllChannels, NoChannels, {90, 7, -40, 0}); }},
        {"Rozmycie", {"Poziom", nullptr, nullptr}, {1, 5, 1, 1}, 362, {3, 0, 0},
         [](TEffects& e, Bitmap& s, Bitmap& t) { e.Blur(s, t, AllChannels, 3); }},
        {"Jasność", {"Poziom", nullptr, nullptr}, designed, 362, {-70, 0, 0},
         [](TEffects& e, Bitmap&, Bitmap& t) {
             // The single position is applied to the three colour channels alike, and the fourth
             // gets 0.
             e.AddChannels(t, AllChannels, NoChannels, {-70, -70, -70, 0}); }},
        {"Kontrast", {"Poziom", nullptr, nullptr}, designed, 362, {200, 0, 0},
         [](TEffects& e, Bitmap&, Bitmap& t) { e.Contrast(t, AllChannels, {200, 200, 200, 0}); }},
        {"Negatyw", {"Poziom", nullptr, nullptr}, {0, 1, 0, 1}, 362, {1, 0, 0},
         [](TEffects& e, Bitmap&, Bitmap& t) { e.Negative(t, AllChannels); }},
        {"Szum", {"Poziom", nullptr, nullptr}, {1, 255, 1, 5}, 362, {40, 0, 0},
         [](TEffects& e, Bitmap&, Bitmap& t) { e.Noise(t, AllChannels, 40); }},
        {"Saturacja", {"Poziom", nullptr, nullptr}, {1, 255, 1, 5}, 362, {60, 0, 0},
         [](TEffects& e, Bitmap&, Bitmap& t) { e.Saturation(t, AllChannels, 195); }},
    };
    // clang-format on
    ASSERT_EQ(std::size(rows), static_cast<std::size_t>(EffectCatalogue::Count));
    const Bitmap picture = randomBitmap(23, 17, 5);
    for (int tag = 0; tag < EffectCatalogue::Count; ++tag) {
        const Row& row = rows[tag];
        const EffectCatalogue::Entry& entry = EffectCatalogue::entry(tag);
        SCOPED_TRACE(row.caption);
        EXPECT_EQ(std::string(entry.Caption), row.caption);
        for (int i = 0; i < 3; ++i) {
            // Compares first whether the labels are null. The text is compared only when both
            // exist, since a std::string must not be built from a null pointer.
            EXPECT_EQ(entry.Labels[i] == nullptr, row.labels[i] == nullptr);
            if (entry.Labels[i] != nullptr && row.labels[i] != nullptr) {
                EXPECT_EQ(std::string(entry.Labels[i]), row.labels[i]);
            }
        }
        EXPECT_EQ(EffectCatalogue::trackbarCount(entry), row.labels[1] ? 3 : 1);
        EXPECT_EQ(entry.First.Minimum, row.first.Minimum);
        EXPECT_EQ(entry.First.Maximum, row.first.Maximum);
        EXPECT_EQ(entry.First.Start, row.first.Start);
        EXPECT_EQ(entry.First.TickFrequency, row.first.TickFrequency);
        EXPECT_EQ(entry.FormHeight, row.formHeight);

        // The same bytes as the engine call of the table, from a separate source for the
        // effects that read one and in place for the others; and the plain call agrees.
        Bitmap source = picture, expected = picture, viaTable = picture, viaPlain = picture;
        Bitmap expectedSource = picture;
        TEffects fx;
        // The generator is shared by the whole program, so it is set to the same seed before each
        // of the three calls. Without that, an effect that draws random numbers, such as noise,
        // would differ from run to run.
        Random::global().setSeed(99);
        row.expected(fx, expectedSource, expected);
        Random::global().setSeed(99);
        EXPECT_TRUE(EffectCatalogue::run(tag, fx, source, viaTable, row.positions));
        Random::global().setSeed(99);
        EXPECT_TRUE(entry.RunPlain(fx, source, viaPlain, row.positions));
        EXPECT_EQ(viaTable, expected);
        EXPECT_EQ(viaPlain, expected);
        EXPECT_EQ(source, picture) << "the source is only read";
        // Only the blur, tag 1, needs a separate source; the others work on the target alone.
        EXPECT_EQ(entry.ReadsSource, tag == 1);
    }
}

TEST(EffectCatalogue, NegativeAtPositionZeroAppliesNothing) {
    TEffects fx;
    Bitmap picture = randomBitmap(5, 4, 2);
    // Set to 24 bits beforehand, so that a conversion made before the effect turns out to do
    // nothing would show up in the depth check.
    picture.setDepth(24);
    const Bitmap before = picture;
    EXPECT_FALSE(EffectCatalogue::run(4, fx, picture, picture, {0, 0, 0}));
    EXPECT_EQ(picture, before);
    EXPECT_EQ(picture.depth(), 24);
}

// A blur averages neighbouring pixels. Writing into the picture it reads from would mix blurred
// values into the pixels still to come, so the result is compared with a blur into a separate
// target.
TEST(EffectCatalogue, BlurOfAPictureIntoItselfSeesOnlyTheOriginal) {
    TEffects fx;
    const Bitmap picture = randomBitmap(31, 9, 3);
    Bitmap source = picture, separate;
    fx.Blur(source, separate, AllChannels, 4);
    Bitmap inPlace = picture;
    EXPECT_TRUE(EffectCatalogue::run(1, fx, inPlace, inPlace, {4, 0, 0}));
    EXPECT_EQ(inPlace, separate);
    Bitmap plainInPlace = picture;
    // RunPlain is a second way to the same effect and has to handle a shared source and target as
    // well.
    EXPECT_TRUE(EffectCatalogue::entry(1).RunPlain(fx, plainInPlace, plainInPlace, {4, 0, 0}));
    EXPECT_EQ(plainInPlace, separate);
}

TEST(EffectCatalogue, PositionsOutsideTheTrackbarsAreClamped) {
    struct Case {
        int tag;
        Positions given;
        Positions clamped;
    };
    // Each row runs the effect with the raw positions and again with the nearest allowed ones;
    // equal pictures mean that clamping came before the arithmetic. The last row also covers a
    // second trackbar, which has no range of its own in Entry::First.
    const Case cases[] = {
        {1, {300, 0, 0}, {5, 0, 0}},         // a radius of 300 would wrap to 44 in a byte
        {6, {-3, 0, 0}, {1, 0, 0}},          // level 258 would wrap to 2
        {0, {999, -999, 0}, {255, -255, 0}}, // tbB and tbC keep the designed range
    };
    const Bitmap picture = randomBitmap(12, 10, 4);
    for (const Case& c : cases) {
        TEffects fx;
        Bitmap a = picture, b = picture, sa = picture, sb = picture;
        EffectCatalogue::run(c.tag, fx, sa, a, c.given);
        EffectCatalogue::run(c.tag, fx, sb, b, c.clamped);
        EXPECT_EQ(a, b) << c.tag;
    }
}

TEST(EffectCatalogue, UnknownEffectNumberIsRefused) {
    // -1 and Count are the nearest numbers outside the valid range 0 to Count - 1.
    EXPECT_THROW(EffectCatalogue::entry(-1), std::out_of_range);
    EXPECT_THROW(EffectCatalogue::entry(EffectCatalogue::Count), std::out_of_range);
}

} // namespace
