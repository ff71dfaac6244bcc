// Inputs that once made a reader work for minutes, refuse a good file, reach undefined
// behaviour or lose a character on a round trip. The pictures are made small by
// make_hostile.py; budgets are reached by lowering the limits here.
#include "config/IniFile.h"
#include "config/TKonfiguracja.h"
#include "picture/PictureReader.h"

#include "PictureTestSupport.h"
#include "util/TavelinError.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace picture_test;
using tavelin::Bitmap;
using tavelin::IniFile;
using tavelin::PictureLimits;
using tavelin::PictureReader;
using tavelin::TavelinError;
using tavelin::TKonfiguracja;

namespace {

constexpr const char* Damaged = "plik jest uszkodzony lub niekompletny";
constexpr const char* TooComplex = "metaplik jest zbyt złożony";

std::filesystem::path hostile(const std::string& name) {
    return std::filesystem::path(TAVELIN_SOURCE_DIR) / "tests/core/picture/hostile" / name;
}

} // namespace

TEST(HostileInput, PicturesEndWithAPictureOrAMessage) {
    struct Case {
        const char* behaviour;
        const char* file;
        std::uint64_t maxDrawPixels; // 0: the default
        const char* message;         // nullptr: decodes to a picture of `pixel`
        std::uint32_t pixel = 0;
    };
    const Case cases[] = {
        {"PSP channel data pointing outside its block is refused", "psp-shared-stream.psp", 0,
         Damaged},
        {"PSP layer far larger than the picture decodes only the part inside",
         "psp-large-layer.psp", 0, nullptr, 0x0A141E},
        {"PSP inflating far more than the picture needs is refused", "psp-over-budget.psp", 0,
         Damaged},
        {"EMF drawing beyond its budget is refused", "emf-over-budget.emf", 10000, TooComplex},
        {"EMF bitmaps beside the picture draw nothing and count nothing", "emf-beside.emf", 0,
         nullptr, 0xFFFFFF},
        {"EMF transform growing to infinity is refused", "emf-infinite-transform.emf", 0, Damaged},
        {"JPEG with more scans than any encoder writes is refused", "jpeg-many-scans.jpg", 0,
         Damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.behaviour);
        PictureLimits limits;
        if (c.maxDrawPixels != 0) {
            limits.maxDrawPixels = c.maxDrawPixels;
        }
        std::optional<Bitmap> picture;
        std::string error;
        try {
            picture = PictureReader::readFile(hostile(c.file), limits);
        } catch (const TavelinError& e) {
            error = e.what();
        }
        if (c.message) {
            EXPECT_NE(error.find(c.message), std::string::npos) << error;
            continue;
        }
        if (!picture) {
            ADD_FAILURE() << error;
            continue;
        }
        int others = 0;
        for (int y = 0; y < picture->height(); ++y) {
            for (int x = 0; x < picture->width(); ++x) {
                others += picture->pixel(x, y) != c.pixel;
            }
        }
        EXPECT_EQ(others, 0);
    }
}

// What a settings file holds comes back after it is written and read again.
TEST(HostileInput, SettingsTextSurvivesARoundTrip) {
    struct Case {
        const char* behaviour;
        std::string text;
    };
    const std::string mark = "\xEF\xBB\xBF";
    const Case cases[] = {
        {"a first key starting with U+FEFF keeps it", mark + mark + "klucz=1\r\n[S]\r\na=2\r\n"},
        {"a first key starting with U+FEFF in a file without a mark", mark + "x=1\r\n" + mark},
        {"a file's own mark is not part of the first key", mark + "klucz=1\r\n"},
        {"a first line starting with U+FEFF that is no key keeps it", mark + mark + "[S]\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.behaviour);
        TKonfiguracja store;
        store.LoadFromText(c.text);
        const std::string written = store.ToText();
        TKonfiguracja again;
        again.LoadFromText(written);
        EXPECT_EQ(again.ToText(), written);

        IniFile ini("unused.ini");
        ini.LoadFromText(c.text);
        const std::string iniWritten = ini.ToText();
        IniFile iniAgain("unused.ini");
        iniAgain.LoadFromText(iniWritten);
        EXPECT_EQ(iniAgain.ToText(), iniWritten);
    }
}
