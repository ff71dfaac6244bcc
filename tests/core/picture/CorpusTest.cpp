// The public corpora of real test pictures, read in place from shared/corpus beside the
// source folder or beside the folder holding it (never copied into the repository): every
// file of a format Tavelin reads gives an opaque picture or a clear refusal, and the files
// whose right picture is known elsewhere (a sibling, a stated colour, a checked rendering)
// give it.
#include "picture/PictureReader.h"

#include "PictureTestSupport.h"
#include "util/TavelinError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace picture_test;
using tavelin::Bitmap;
using tavelin::PictureReader;
using tavelin::TavelinError;

namespace {

std::filesystem::path findCorpus() {
    const std::filesystem::path source(TAVELIN_SOURCE_DIR);
    for (const std::filesystem::path& above : {source / "..", source / ".." / ".."}) {
        if (std::filesystem::is_directory(above / "shared" / "corpus")) {
            return above / "shared" / "corpus";
        }
    }
    return source / ".." / "shared" / "corpus";
}

const std::filesystem::path corpus = findCorpus();
const std::filesystem::path pillow = corpus / "pillow";

Bitmap mirrored(const Bitmap& b, bool leftRight, bool upDown) {
    Bitmap out(b.width(), b.height());
    for (int y = 0; y < b.height(); ++y) {
        for (int x = 0; x < b.width(); ++x) {
            out.setPixel(leftRight ? b.width() - 1 - x : x, upDown ? b.height() - 1 - y : y,
                         b.pixel(x, y));
        }
    }
    return out;
}

// Within one level of a colour in each channel.
bool near(std::uint32_t pixel, std::uint32_t colour) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int d =
            static_cast<int>(pixel >> shift & 0xFF) - static_cast<int>(colour >> shift & 0xFF);
        if (d < -1 || d > 1) {
            return false;
        }
    }
    return true;
}

bool allNear(const Bitmap& b, std::uint32_t colour) {
    for (int y = 0; y < b.height(); ++y) {
        for (int x = 0; x < b.width(); ++x) {
            if (!near(b.pixel(x, y), colour)) {
                return false;
            }
        }
    }
    return true;
}

Bitmap read(const std::string& name) {
    return PictureReader::readFile(pillow / name);
}

// A picture is what another file of the corpus shows, mirrored as asked; at most the
// given share of its pixels may differ (files drawn separately from one page).
std::function<void(const Bitmap&)> sameAs(const std::string& other, bool leftRight = false,
                                          bool upDown = false, double differing = 0) {
    return [=](const Bitmap& b) {
        const Bitmap expected = mirrored(read(other), leftRight, upDown);
        ASSERT_EQ(b.width(), expected.width());
        ASSERT_EQ(b.height(), expected.height());
        int count = 0;
        for (int y = 0; y < b.height(); ++y) {
            for (int x = 0; x < b.width(); ++x) {
                count += b.pixel(x, y) != expected.pixel(x, y);
            }
        }
        EXPECT_LE(count, differing * b.width() * b.height()) << "against " << other;
    };
}

std::function<void(const Bitmap&)> everywhere(std::uint32_t colour) {
    return [=](const Bitmap& b) { EXPECT_TRUE(allNear(b, colour)); };
}

using Expectations = std::map<std::string, std::function<void(const Bitmap&)>>;

// What is known of single files; all the others need only decode or be refused.
Expectations pillowExpectations() {
    Expectations known;
    // Eight orientations of one line of text, each drawn on its own: about 100 of 51920
    // pixels differ between them, a mirrored line in thousands. The last four turn it.
    for (int o = 2; o <= 8; ++o) {
        known["g4_orientation_" + std::to_string(o) + ".tif"] =
            sameAs("g4_orientation_1.tif", false, false, 0.01);
    }
    // CIE L*a*b* of D50: white, and L* 50 with a* of +100 or -100, as a colour-managed
    // reader shows them in sRGB.
    known["lab.tif"] = everywhere(0xFFFFFF);
    known["lab-red.tif"] = everywhere(0xFF007D);
    known["lab-green.tif"] = everywhere(0x009875);
    // The same run-length data as from the lower left corner, said to be stored from the
    // lower right and from the upper right corner. The fourth bytes are no alpha.
    known["rgb32rle_bottom_right.tga"] = sameAs("rgb32rle.tga", true, false);
    known["rgb32rle_top_right.tga"] = sameAs("rgb32rle.tga", true, true);
    // Every layout of the Targa suite is its PNG sibling.
    for (const char* kind : {"l", "la", "p", "rgba"}) {
        for (const char* corner : {"bl", "tl"}) {
            for (const char* storage : {"raw", "rle"}) {
                const std::string base = std::string("tga/common/200x32_") + kind;
                known[base + "_" + corner + "_" + storage + ".tga"] = sameAs(base + ".png");
            }
        }
    }
    for (const char* name : {"1x1_l_bl_raw", "1x1_l_bl_rle", "1x1_l_tl_raw", "1x1_l_tl_rle"}) {
        known[std::string("tga/common/") + name + ".tga"] = sameAs("tga/common/1x1_l.png");
    }
    for (const char* name : {"200x32_rgb_bl_rle", "200x32_rgb_tl_raw"}) {
        known[std::string("tga/common/") + name + ".tga"] =
            sameAs("tga/common/200x32_rgb_bl_raw.tga");
    }
    known["200x32_p_bl_raw_origin.tga"] = sameAs("tga/common/200x32_p.png");
    // Its pixel offset points into the colour table; the pixels follow the table.
    known["mmap_error.bmp"] = [](const Bitmap& b) {
        std::vector<std::uint8_t> bytes = fileBytes(pillow / "mmap_error.bmp");
        const std::uint32_t afterTable = 14 + 40 + 252 * 4;
        for (int i = 0; i < 4; ++i) {
            bytes[10 + i] = static_cast<std::uint8_t>(afterTable >> (8 * i));
        }
        EXPECT_EQ(
            compare(b, PictureReader::readData(bytes.data(), bytes.size(), "m.bmp")).maxDifference,
            0);
    };
    return known;
}

// The merged pictures of the psd-tools files, as the other readers and the files' own
// layers show them.
Expectations psdToolsExpectations() {
    Expectations known;
    // Its one visible layer leaves the first column transparent (white here) and the
    // pixel at (15, 3) almost opaque; the rest is the layer's colours. The merged picture
    // says so only in its fourth channel: the layer count is positive and no channel is
    // listed as a saved selection.
    known["third-party-psds/cactus_top.psd"] = [](const Bitmap& b) {
        ASSERT_EQ(b.width(), 16);
        ASSERT_EQ(b.height(), 16);
        for (int y = 0; y < 16; ++y) {
            EXPECT_EQ(b.pixel(0, y), 0xFFFFFFu) << y;
        }
        EXPECT_EQ(b.pixel(1, 0), 0x286E09u);
        EXPECT_EQ(b.pixel(14, 0), 0x2C740Cu);
        EXPECT_TRUE(near(b.pixel(15, 3), 0x53832A)) << std::hex << b.pixel(15, 3);
    };
    // Its fourth channel is a saved selection, listed as such and empty: the picture is
    // its colours, opaque, and not the white of an empty selection.
    known["colormodes/4x4_8bit_rgba.psd"] = [](const Bitmap& b) {
        ASSERT_EQ(b.width(), 4);
        EXPECT_EQ(b.pixel(0, 0), 0x0A00B2u);
        EXPECT_EQ(b.pixel(2, 0), 0xFF0000u);
    };
    // Every large-document file shows what its ordinary twin of the same name shows. The
    // twins were saved apart, their merged pictures rendered each time: rounding and the
    // edges of text and masks differ in under 1 % of the pixels. Three pairs were saved
    // in other states (other shapes, another layer comp or mask): 4 to 48 % differ.
    const std::set<std::string> otherStates = {"note.psb", "layer_comps.psb",
                                               "layer_mask_data.psb"};
    const std::filesystem::path folder = corpus / "psd-tools";
    if (std::filesystem::is_directory(folder)) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            std::filesystem::path twin = entry.path();
            twin.replace_extension(".psd");
            if (entry.path().extension() != ".psb" || !std::filesystem::exists(twin) ||
                otherStates.count(entry.path().filename().string()) > 0) {
                continue;
            }
            // A twin that is refused (32 bits a channel) leaves the file to be refused too.
            try {
                PictureReader::readFile(twin);
            } catch (const TavelinError&) {
                continue;
            }
            {
                known[entry.path().lexically_relative(folder).string()] = [twin](const Bitmap& b) {
                    const Bitmap expected = PictureReader::readFile(twin);
                    ASSERT_EQ(b.width(), expected.width());
                    ASSERT_EQ(b.height(), expected.height());
                    int count = 0;
                    for (int y = 0; y < b.height(); ++y) {
                        for (int x = 0; x < b.width(); ++x) {
                            count += !near(b.pixel(x, y), expected.pixel(x, y));
                        }
                    }
                    EXPECT_LE(count, 0.01 * b.width() * b.height()) << "against " << twin.string();
                };
            }
        }
    }
    return known;
}

struct CorpusFolder {
    const char* name;
    Expectations (*expectations)();
};

void PrintTo(const CorpusFolder& folder, std::ostream* out) {
    *out << folder.name;
}

class PictureCorpus : public testing::TestWithParam<CorpusFolder> {};

} // namespace

TEST_P(PictureCorpus, EveryFileGivesAPictureOrAClearRefusal) {
    const std::filesystem::path folder = corpus / GetParam().name;
    if (!std::filesystem::is_directory(folder)) {
        GTEST_SKIP() << "no picture corpus at " << folder.string();
    }
    auto known = GetParam().expectations();
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() &&
            PictureReader::isSupportedExtension(entry.path().extension().string())) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    int pictures = 0;
    for (const std::filesystem::path& file : files) {
        const std::string name = file.lexically_relative(folder).string();
        SCOPED_TRACE(name);
        std::optional<Bitmap> picture;
        try {
            picture = PictureReader::readFile(file);
        } catch (const TavelinError& e) {
            EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
        }
        const auto expectation = known.find(name);
        if (!picture) {
            if (expectation != known.end()) {
                ADD_FAILURE() << "refused";
                known.erase(expectation);
            }
            continue;
        }
        ++pictures;
        EXPECT_FALSE(compare(*picture, *picture).fourthByteSet);
        if (expectation != known.end()) {
            expectation->second(*picture);
            known.erase(expectation);
        }
    }
    for (const auto& [name, check] : known) {
        ADD_FAILURE() << name << " is not in the corpus";
    }
    EXPECT_GT(pictures, 0);
}

INSTANTIATE_TEST_SUITE_P(Folders, PictureCorpus,
                         testing::Values(CorpusFolder{"pillow", pillowExpectations},
                                         CorpusFolder{"psd-tools", psdToolsExpectations}),
                         [](const testing::TestParamInfo<CorpusFolder>& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });
