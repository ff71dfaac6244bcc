// WebP, AVIF, HEIF and JPEG XL files made here by the formats' own encoders decode as the
// formats' own decoders show them, and embedded colour profiles come out as sRGB the way
// the profile defines, in every reader that takes them.
#include "picture/ColorProfile.h"
#include "picture/PictureReader.h"
#include "picture/PictureRowReader.h"

#include "PictureTestSupport.h"
#include "support/TempDir.h"
#include "util/TavelinError.h"

#include <gtest/gtest.h>

#include <lcms2.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

using namespace picture_test;
using tavelin::Bitmap;
using tavelin::PictureReader;

namespace {

// Runs a command line of the shell; the tools are installed with the build's packages.
void run(const std::string& command) {
    // The output is thrown away, so a failure reports the command line alone. ASSERT_EQ returns
    // from this function only (which is why it must be void): the calling test goes on to its next
    // step even when the tool failed.
    const int status = std::system((command + " >/dev/null 2>&1").c_str());
    ASSERT_EQ(status, 0) << command;
}

// Single quotes keep spaces and shell characters in a path from being interpreted. The path itself
// must hold no single quote, which would end the quoting early.
std::string quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

// Fills in a command template: SRC the source, OUT the file written.
std::string command(std::string text, const std::filesystem::path& source,
                    const std::filesystem::path& output) {
    // SRC is replaced before OUT, and each search starts again at the front of the text. A path
    // must therefore contain neither word in capitals: its own key would keep the loop running for
    // ever, and OUT inside the source path would be replaced in the second round. "avifdec SRC
    // OUT" becomes "avifdec 'source' 'output'".
    for (const auto& [key, value] : {std::pair<std::string, std::string>{"SRC", quoted(source)},
                                     std::pair<std::string, std::string>{"OUT", quoted(output)}}) {
        for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key)) {
            text.replace(at, key.size(), value);
        }
    }
    return text;
}

// The fixture without ImageMagick's gamma and chromaticity chunks, which some encoders
// take for the picture's colour space: the copy is plain sRGB.
std::filesystem::path plainCopy(const TempDir& dir, const std::string& name) {
    // The name depends on the fixture alone, so a second call with the same directory writes the
    // same file again.
    const auto copy = dir / ("plain-" + name);
    run("convert " + quoted(fixture(name)) +
        " -define png:exclude-chunk=gAMA,cHRM,bKGD,date,time " + quoted(copy));
    return copy;
}

// The sizes are fatal checks, so pictures of different size never reach compare. The tolerance is
// the largest difference allowed, 0 asking for equal pixels.
void expectSame(const Bitmap& actual, const Bitmap& expected, int tolerance) {
    ASSERT_EQ(actual.width(), expected.width());
    ASSERT_EQ(actual.height(), expected.height());
    const Comparison c = compare(actual, expected);
    EXPECT_LE(c.maxDifference, tolerance);
    EXPECT_FALSE(c.fourthByteSet);
}

// One way to write a format and to read it back with its own tool. Both templates are filled in by
// command(): for decode, SRC is the file that encode wrote.
struct Codec {
    const char* extension;
    const char* encode; // SRC (a PNG) to OUT
    const char* decode; // SRC to OUT, a PNG
    // heif-convert's pictures with transparency differ from libheif's own RGBA by one
    // level in places.
    int alphaTolerance = 0;
};

// Lossy and lossless settings can stand side by side because the result is measured against the
// format's own decoder, not against the source PNG: what the encoder loses is missing from both
// sides.
const Codec codecs[] = {
    {"webp", "cwebp -quiet -q 70 SRC -o OUT", "dwebp -quiet SRC -o OUT"},
    {"webp", "cwebp -quiet -lossless SRC -o OUT", "dwebp -quiet SRC -o OUT"},
    {"avif", "avifenc -s 10 SRC OUT", "avifdec SRC OUT"},
    {"avif", "avifenc -s 10 -l SRC OUT", "avifdec SRC OUT"},
    {"heic", "heif-enc -q 60 SRC -o OUT", "heif-convert SRC OUT", 1},
    {"jxl", "cjxl SRC OUT -d 1.5", "djxl SRC OUT"},
    {"jxl", "cjxl SRC OUT -d 0", "djxl SRC OUT"},
};

} // namespace

TEST(ModernFormats, DecodeAsTheFormatsOwnDecodersShowThem) {
    TempDir dir;
    for (const char* source : {"colour.png", "alpha-rgba.png"}) {
        const auto plain = plainCopy(dir, source);
        // The rounds share the names picture.* and shown.png, so each codec's files have to be
        // written, decoded and compared before the next round overwrites them.
        for (const Codec& codec : codecs) {
            SCOPED_TRACE(std::string(source) + " by " + codec.encode);
            const auto file = dir / (std::string("picture.") + codec.extension);
            const auto shown = dir / "shown.png";
            run(command(codec.encode, plain, file));
            run(command(codec.decode, file, shown));
            // The decoders' transparency shows over white, as PNG's does here.
            const bool alpha = std::string(source) == "alpha-rgba.png";
            // Both sides go through PictureReader: the encoded file directly, and the tool's
            // decoding of it as a PNG. Only the picture with transparency gets the codec's
            // tolerance; the opaque one must match exactly.
            expectSame(PictureReader::readFile(file), PictureReader::readFile(shown),
                       alpha ? codec.alphaTolerance : 0);
        }
    }
}

TEST(ModernFormats, AnAnimatedWebpIsItsFirstFrame) {
    TempDir dir;
    const auto file = dir / "moving.webp";
    const auto second = dir / "second.png";
    // The second frame is the first turned upside down, so that showing the wrong frame, or a mix
    // of both, would not pass the exact comparison.
    run("convert " + quoted(fixture("colour.png")) + " -flip " + quoted(second));
    run("img2webp -lossless " + quoted(fixture("colour.png")) + " " + quoted(second) + " -o " +
        quoted(file));
    expectSame(PictureReader::readFile(file), PictureReader::readFile(fixture("colour.png")), 0);
}

TEST(ModernFormats, DeclaredSizesOverTheLimitsAreRefusedWithTheSize) {
    TempDir dir;
    tavelin::PictureLimits limits;
    // Only the width is over the limit, 48 against 40; the height limit keeps its default.
    limits.maxWidth = 40; // the fixture is 48 × 32
    for (const Codec& codec : codecs) {
        SCOPED_TRACE(codec.encode);
        const auto file = dir / (std::string("picture.") + codec.extension);
        run(command(codec.encode, plainCopy(dir, "colour.png"), file));
        try {
            PictureReader::readFile(file, limits);
            // Reached only when readFile returns instead of throwing.
            ADD_FAILURE() << "read";
        } catch (const tavelin::TavelinError& e) {
            EXPECT_NE(std::string(e.what()).find("48 × 32"), std::string::npos) << e.what();
        }
    }
}

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

// Inverts by cofactors divided by the determinant, which must not be zero; three primaries on one
// line would make it so.
Matrix inverse(const Matrix& m) {
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                       m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    Matrix r{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // Taking the indices cyclically gives each cofactor its sign without a separate factor
            // of -1. For i = 0, j = 1 they are a = 2, b = 0, c = 1, d = 2, giving (m[2][1] *
            // m[0][2] - m[2][2] * m[0][1]) / det. Note that a and b come from j: the transposition
            // is already included.
            const int a = (j + 1) % 3, b = (j + 2) % 3, c = (i + 1) % 3, d = (i + 2) % 3;
            r[i][j] = (m[a][c] * m[b][d] - m[a][d] * m[b][c]) / det;
        }
    }
    return r;
}

// Linear RGB to XYZ of primaries and white given as chromaticities.
Matrix toXyz(const double primaries[3][2], const double white[2]) {
    // Each column starts as the XYZ of one primary at Y = 1. For sRGB red, x = 0.64 and y = 0.33
    // give about (1.939, 1, 0.091). The brightness of the primaries relative to each other is
    // still open at this point.
    Matrix p{};
    for (int k = 0; k < 3; ++k) {
        const double x = primaries[k][0], y = primaries[k][1];
        p[0][k] = x / y;
        p[1][k] = 1;
        p[2][k] = (1 - x - y) / y;
    }
    const double w[3] = {white[0] / white[1], 1, (1 - white[0] - white[1]) / white[1]};
    // Taken before the loop, which scales the columns of p in place.
    const Matrix inv = inverse(p);
    for (int k = 0; k < 3; ++k) {
        // The scale of each primary is chosen so that RGB (1, 1, 1) adds up to the white point,
        // for D65 about (0.950, 1, 1.089).
        const double s = inv[k][0] * w[0] + inv[k][1] * w[1] + inv[k][2] * w[2];
        for (int i = 0; i < 3; ++i) {
            p[i][k] *= s;
        }
    }
    return p;
}

double srgbDecode(double v) {
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}
// The reverse of srgbDecode. The branches meet at the same point: 0.0031308 * 12.92 is about
// 0.04045.
double srgbEncode(double v) {
    return v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
}

// The one white point for the tested spaces and for sRGB alike, which lets reference() go through
// XYZ without adapting one white to another.
const double d65[2] = {0.3127, 0.3290};
const double srgbPrimaries[3][2] = {{0.64, 0.33}, {0.30, 0.60}, {0.15, 0.06}};

// A space described by numbers alone, so that profileOf() can build a profile from it and
// reference() can compute the expected colours without using that profile.
struct RgbSpace {
    const char* name;
    double primaries[3][2];
    double gamma; // 0: the sRGB curve
};

// The last test takes Display P3 as spaces[0], so the order matters.
const RgbSpace spaces[] = {
    {"Display P3", {{0.680, 0.320}, {0.265, 0.690}, {0.150, 0.060}}, 0},
    {"Adobe RGB", {{0.640, 0.330}, {0.210, 0.710}, {0.150, 0.060}}, 563.0 / 256.0},
};

// The profile as its definition gives it: primaries, D65 white and the tone curve.
std::vector<std::uint8_t> profileOf(const RgbSpace& space) {
    cmsCIExyY white{d65[0], d65[1], 1};
    cmsCIExyYTRIPLE primaries{{space.primaries[0][0], space.primaries[0][1], 1},
                              {space.primaries[1][0], space.primaries[1][1], 1},
                              {space.primaries[2][0], space.primaries[2][1], 1}};
    // Parameters g, a, b, c, d of lcms curve type 4: (a * v + b) ^ g from d upwards and c * v
    // below it. With these values it is the same function as srgbDecode.
    const cmsFloat64Number srgbCurve[5] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
    cmsToneCurve* curve = space.gamma > 0 ? cmsBuildGamma(nullptr, space.gamma)
                                          : cmsBuildParametricToneCurve(nullptr, 4, srgbCurve);
    // One curve serves all three channels, hence the single cmsFreeToneCurve at the end.
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsUInt32Number size = 0;
    // With a null buffer lcms only reports the size needed; the second call writes the bytes.
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::vector<std::uint8_t> bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    cmsFreeToneCurve(curve);
    return bytes;
}

std::vector<std::uint8_t> srgbProfile() {
    cmsHPROFILE profile = cmsCreate_sRGBProfile();
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::vector<std::uint8_t> bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

// The picture's colours, read in the space, as sRGB shows them (clipped to its gamut).
Bitmap reference(const Bitmap& stored, const RgbSpace& space) {
    // Linear RGB of the space goes to XYZ, and from there to linear sRGB through the inverse of
    // the sRGB matrix.
    const Matrix from = toXyz(space.primaries, d65);
    const Matrix to = inverse(toXyz(srgbPrimaries, d65));
    Bitmap out(stored.width(), stored.height());
    for (int y = 0; y < stored.height(); ++y) {
        for (int x = 0; x < stored.width(); ++x) {
            const std::uint32_t p = stored.pixel(x, y);
            double linear[3];
            for (int k = 0; k < 3; ++k) {
                // Pixels are 0xRRGGBB, so k = 0, 1, 2 shifts by 16, 8 and 0 for red, green and
                // blue.
                const double v = static_cast<double>(p >> (16 - 8 * k) & 255) / 255.0;
                linear[k] = space.gamma > 0 ? std::pow(v, space.gamma) : srgbDecode(v);
            }
            std::uint32_t result = 0;
            for (int i = 0; i < 3; ++i) {
                double xyz[3];
                for (int j = 0; j < 3; ++j) {
                    xyz[j] =
                        from[j][0] * linear[0] + from[j][1] * linear[1] + from[j][2] * linear[2];
                }
                const double l = to[i][0] * xyz[0] + to[i][1] * xyz[1] + to[i][2] * xyz[2];
                // Colours outside sRGB leave the range: pure Display P3 red comes to about 1.22,
                // -0.04, -0.02 and is clipped to 0xFF0000. Unclipped, a value above 255 or below 0
                // would spill into the bits of the other channels.
                const double e = srgbEncode(std::clamp(l, 0.0, 1.0));
                result |= static_cast<std::uint32_t>(std::lround(e * 255)) << (16 - 8 * i);
            }
            out.setPixel(x, y, result);
        }
    }
    return out;
}

// How a file of each format gets a profile: SRC is a PNG holding it, ICC the profile, PLAIN
// the same PNG without it; OUT is written.
struct Tagging {
    const char* extension;
    const char* withProfile;
    const char* without;
};

// Both commands of a row use the same encoder settings, so the profile is the intended difference
// between the two files. For AVIF the profile is handed over as a file beside the plain PNG; the
// other rows start from the tagged PNG.
const Tagging taggings[] = {
    {"png", "cp SRC OUT", "cp PLAIN OUT"},
    {"jpg", "convert SRC -quality 95 OUT", "convert PLAIN -quality 95 OUT"},
    {"tif", "convert SRC -compress None OUT", "convert PLAIN -compress None OUT"},
    {"webp", "cwebp -quiet -lossless -metadata icc SRC -o OUT",
     "cwebp -quiet -lossless PLAIN -o OUT"},
    {"avif", "avifenc -s 10 -l --icc ICC PLAIN OUT", "avifenc -s 10 -l PLAIN OUT"},
    {"heic", "heif-enc -q 90 SRC -o OUT", "heif-enc -q 90 PLAIN -o OUT"},
    {"jxl", "cjxl SRC OUT -d 0", "cjxl PLAIN OUT -d 0"},
};

std::string tagCommand(std::string text, const std::filesystem::path& tagged,
                       const std::filesystem::path& plain, const std::filesystem::path& icc,
                       const std::filesystem::path& out) {
    // SRC stands for the tagged PNG here. The paths put in by this call are searched again below,
    // so they must not contain PLAIN or ICC in capitals either.
    text = command(text, tagged, out);
    for (const auto& [key, value] : {std::pair<std::string, std::string>{"PLAIN", quoted(plain)},
                                     std::pair<std::string, std::string>{"ICC", quoted(icc)}}) {
        for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key)) {
            text.replace(at, key.size(), value);
        }
    }
    return text;
}

// Reads a picture one row at a time, from the top down, straight into the rows of the result. The
// file must be one that PictureRowReader::open accepts, as its result is used without a check.
Bitmap readByRows(const std::filesystem::path& file) {
    const auto reader = tavelin::PictureRowReader::open(file);
    Bitmap out(reader->width(), reader->height());
    for (int y = 0; y < out.height(); ++y) {
        std::uint8_t* row = out.row(y);
        reader->readRows(&row, 1);
    }
    reader->finish();
    return out;
}

} // namespace

TEST(ColourProfiles, PicturesComeOutInSrgbAsTheirProfileDefinesThem) {
    TempDir dir;
    const auto plain = plainCopy(dir, "colour.png");
    for (const RgbSpace& space : spaces) {
        const auto icc = dir / "space.icc";
        // The vectors returned by profileOf live until the end of the whole statement, so the
        // string can still copy their bytes.
        TempDir::Write(icc, std::string(reinterpret_cast<const char*>(profileOf(space).data()),
                                        profileOf(space).size()));
        const auto tagged = dir / "tagged.png";
        // On a picture without a profile, -profile attaches one and leaves the pixel values alone.
        // The same numbers then mean other colours, which is what the test needs.
        run("convert " + quoted(plain) + " -profile " + quoted(icc) +
            " -define png:exclude-chunk=gAMA,cHRM,bKGD,date,time " + quoted(tagged));
        for (const Tagging& t : taggings) {
            SCOPED_TRACE(std::string(space.name) + " in " + t.extension);
            const auto with = dir / (std::string("with.") + t.extension);
            const auto without = dir / (std::string("without.") + t.extension);
            run(tagCommand(t.withProfile, tagged, plain, icc, with));
            run(tagCommand(t.without, tagged, plain, icc, without));
            // The stored values are read from the file without a profile, not from the PNG, so
            // that the losses of JPEG, HEIF and the like enter the expected picture too.
            const Bitmap stored = PictureReader::readFile(without);
            const Bitmap shown = PictureReader::readFile(with);
            expectSame(shown, reference(stored, space), 2);
            // The profile changes the picture: saturated colours move by far more.
            EXPECT_GT(compare(shown, stored).maxDifference, 10);
            if (std::string(t.extension) == "png" || std::string(t.extension) == "jpg") {
                // Reading by rows has to give exactly the pixels of the whole-picture reader,
                // profile included; no tolerance applies.
                EXPECT_TRUE(readByRows(with) == shown);
            }
        }
    }
}

TEST(ColourProfiles, AnSrgbProfileLeavesTheBytesAsDecoded) {
    const std::vector<std::uint8_t> srgb = srgbProfile();
    EXPECT_TRUE(tavelin::ColorProfile::isSrgb(srgb.data(), srgb.size()));
    EXPECT_FALSE(tavelin::ColorProfile::fromIcc(srgb.data(), srgb.size()).converts());
    // Display P3 is the close counterexample: it has the white point and tone curve of sRGB, and
    // only its primaries tell it apart.
    const std::vector<std::uint8_t> p3 = profileOf(spaces[0]);
    EXPECT_FALSE(tavelin::ColorProfile::isSrgb(p3.data(), p3.size()));

    TempDir dir;
    const auto icc = dir / "srgb.icc";
    TempDir::Write(icc, std::string(reinterpret_cast<const char*>(srgb.data()), srgb.size()));
    for (const char* extension : {"png", "jpg"}) {
        SCOPED_TRACE(extension);
        const auto with = dir / (std::string("with.") + extension);
        const auto without = dir / (std::string("without.") + extension);
        run("convert " + quoted(fixture("colour.png")) + " -profile " + quoted(icc) +
            " -quality 95 " + quoted(with));
        run("convert " + quoted(fixture("colour.png")) + " -quality 95 " + quoted(without));
        // Compared exactly, unlike the conversions above: even a rounding step of one level
        // through an sRGB profile would fail here.
        EXPECT_TRUE(PictureReader::readFile(with) == PictureReader::readFile(without));
    }
}
