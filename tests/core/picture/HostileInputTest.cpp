// Inputs that once made a reader work for minutes, refuse a good file, reach undefined
// behaviour or lose a character on a round trip. The pictures are made small by
// make_hostile.py; budgets are reached by lowering the limits here.
#include "config/IniFile.h"
#include "config/TKonfiguracja.h"
#include "picture/PictureReader.h"
#include "picture/PictureRowReader.h"

#include "PictureTestSupport.h"
#include "support/TempDir.h"
#include "util/TavelinError.h"

#include <gtest/gtest.h>

#include <algorithm>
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
constexpr const char* TooManyScans = "ma ponad 100 skanów";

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
         TooManyScans},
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

namespace {

// The progressive fixture with its shortest scan repeated before the end until the file
// has the given number of scans: little data, and each scan a pass over the picture.
// An application segment after the start holds bytes that look like the starts of
// scans, as an embedded thumbnail does; they are no scans.
std::vector<std::uint8_t> jpegWithScans(int scans) {
    const std::vector<std::uint8_t> data = fileBytes(fixture("colour-progressive.jpg"));
    std::vector<std::pair<std::size_t, std::size_t>> found; // each scan's first and end byte
    std::size_t at = 2;
    while (at + 4 <= data.size() && data[at + 1] != 0xD9) {
        std::size_t end = at + 2 + (data[at + 2] << 8 | data[at + 3]);
        if (data[at + 1] == 0xDA) { // entropy-coded data runs to a marker that is no restart
            while (end + 1 < data.size() && !(data[end] == 0xFF && data[end + 1] != 0 &&
                                              (data[end + 1] < 0xD0 || data[end + 1] > 0xD7))) {
                ++end;
            }
            found.emplace_back(at, end);
        }
        at = end;
    }
    const auto shortest = *std::min_element(found.begin(), found.end(), [](auto a, auto b) {
        return a.second - a.first < b.second - b.first;
    });
    std::vector<std::uint8_t> out(data.begin(), data.begin() + 2);
    const std::uint8_t decoy[] = {0xFF, 0xDA, 0x00, 0x02};
    out.insert(out.end(), {0xFF, 0xE1, 0x00, 2 + 10 * sizeof decoy});
    for (int i = 0; i < 10; ++i) {
        out.insert(out.end(), std::begin(decoy), std::end(decoy));
    }
    out.insert(out.end(), data.begin() + 2, data.begin() + found.back().second);
    for (int i = static_cast<int>(found.size()); i < scans; ++i) {
        out.insert(out.end(), data.begin() + shortest.first, data.begin() + shortest.second);
    }
    out.insert(out.end(), data.begin() + found.back().second, data.end());
    return out;
}

} // namespace

// Encoders write at most a few dozen scans; more only make a small file cost seconds.
// Both the whole-picture reader and the path that slices while decoding refuse them.
TEST(HostileInput, JpegScansBeyondWhatEncodersWriteAreRefused) {
    TempDir dir;
    for (const int scans : {100, 101}) {
        SCOPED_TRACE(std::to_string(scans) + " scans");
        const std::vector<std::uint8_t> bytes = jpegWithScans(scans);
        const std::filesystem::path file = dir / ("skany" + std::to_string(scans) + ".jpg");
        TempDir::Write(file, std::string(bytes.begin(), bytes.end()));
        std::string error;
        try {
            EXPECT_EQ(PictureReader::readFile(file).width(), 48);
        } catch (const TavelinError& e) {
            error = e.what();
        }
        if (scans <= 100) {
            EXPECT_EQ(error, "");
            continue;
        }
        EXPECT_NE(error.find(file.string() + ": obraz JPEG ma ponad 100 skanów"), std::string::npos)
            << error;
        // The slicing path leaves such a picture to the whole-picture reader.
        EXPECT_FALSE(tavelin::PictureRowReader::open(file));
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
