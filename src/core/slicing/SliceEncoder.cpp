/*
 * Turns the pixels of one planned area into an encoded slice, or only its size, and reports the
 * result as a SliceOutcome. An area with a fixed format goes straight to PictureWriter, while an
 * automatic one lets FormatChooser encode and pick; a half-size copy, when planned, then follows
 * the format settled for the full one. The outcomes, indexed by area, afterwards feed
 * NameChosenFiles and LowestSsim. NameChosenFiles must run once, after the outcomes exist, because
 * it appends extensions to the planned names in place.
 */
#include "slicing/SliceEncoder.h"

#include "resample/LanczosResampler.h"
#include "slicing/FormatChooser.h"
#include "slicing/PageGenerator.h"
#include "slicing/SliceFormats.h"
#include "util/AtomicFile.h"

#include <algorithm>
#include <map>

namespace tavelin {

namespace {

SliceOutcome Chosen(const FormatChoice& choice, bool singleColour) {
    return SliceOutcome{choice.format, choice.quality, choice.bytes.size(), choice.ssim,
                        singleColour};
}

bool IsLossy(PictureFormat format) {
    return SliceFormats::Of(format).takesQuality;
}

PlainFile PlainOf(const PageArea& area) {
    return PlainFile{area.format, area.quality, !area.email};
}

// The mean of each channel, rounded, as 00BBGGRR; only e-mail pages show it.
std::uint32_t AverageOf(const PixelView& pixels, const PageArea& area) {
    // An empty view must stop here, since the pixel count is the divisor below.
    if (!area.email || pixels.width <= 0 || pixels.height <= 0) {
        return 0;
    }
    std::uint64_t sum[3] = {0, 0, 0};
    for (int y = 0; y < pixels.height; ++y) {
        const std::uint8_t* p = pixels.row(y);
        // Pixels are four bytes apart and the fourth byte is left out of the mean.
        for (int x = 0; x < pixels.width; ++x, p += 4) {
            sum[0] += p[0];
            sum[1] += p[1];
            sum[2] += p[2];
        }
    }
    const std::uint64_t n = static_cast<std::uint64_t>(pixels.width) * pixels.height;
    // Adding half the divisor rounds to nearest: a sum of 10 over 4 pixels gives (10 + 2) / 4 = 3,
    // not 2.
    auto mean = [n](std::uint64_t s) { return static_cast<std::uint32_t>((s + n / 2) / n); };
    // Byte 0 of a pixel lands in the highest used byte: means 1, 2, 3 give 0x00010203.
    return mean(sum[0]) << 16 | mean(sum[1]) << 8 | mean(sum[2]);
}

} // namespace

std::string SliceEncoder::ChosenFile(const PageArea& area, PictureFormat chosen) {
    return area.file + SliceFormats::Of(chosen).extension;
}

namespace {

std::uint64_t SizeOf(const std::filesystem::path& file) {
    std::error_code ignored;
    const auto size = std::filesystem::file_size(file, ignored);
    // The error_code overload does not throw, so a size that cannot be read counts as 0 bytes
    // instead of ending the run.
    return ignored ? 0 : size;
}

// The pixels of the half-size file of an area drawn for density 2 or of a wide area of a
// fluid page (Lanczos-3). The file
// takes the format and quality of the full-size one, which "Automatyczny" chose once.
Bitmap HalfSize(const PixelView& pixels, const PageArea& area) {
    // The caller's threads share the areas out already: one thread per resampling.
    return LanczosResampler::resample(pixels, area.width1x, area.height1x, 1);
}

} // namespace

SliceOutcome SliceEncoder::PlainOutcome(const PageArea& area, std::uint64_t bytes,
                                        bool singleColour) {
    // The SSIM is not measured here; 1.0 is a fixed value.
    return SliceOutcome{area.format, IsLossy(area.format) ? area.quality : 0, bytes, 1.0,
                        singleColour};
}

SliceOutcome SliceEncoder::Write(const PixelView& pixels, const PageArea& area, double targetSsim,
                                 const std::filesystem::path& folder) {
    const bool twoFiles = !area.HalfFile().empty();
    SliceOutcome outcome;
    if (area.automatic) {
        const FormatChoice choice =
            FormatChooser::Choose(pixels, targetSsim, nullptr, PlainOf(area), area.avifCandidate);
        // Stores the very bytes the chooser produced, so the slice is not encoded a second time.
        AtomicFile::writeAll(folder / (area.FullFile() + SliceFormats::Of(choice.format).extension),
                             choice.bytes);
        outcome = Chosen(choice, choice.singleColour);
    } else {
        const std::filesystem::path target = folder / area.FullFile();
        PictureWriter::write(pixels, target, area.format, area.quality, area.quality);
        // The size is read back from disk, so this has to come after the write.
        outcome = PlainOutcome(area, SizeOf(target), FormatChooser::IsSingleColour(pixels));
    }
    if (twoFiles) {
        // The outcome holds quality 0 for formats that take none; the area's own quality is passed
        // on in that case.
        const int quality = IsLossy(outcome.format) ? outcome.quality : area.quality;
        const std::filesystem::path target =
            folder /
            (area.HalfFile() + (area.automatic ? SliceFormats::Of(outcome.format).extension : ""));
        // The temporary bitmap lives until the end of this statement, so its view can be used
        // throughout the write.
        PictureWriter::write(HalfSize(pixels, area).view(), target, outcome.format, quality,
                             quality);
        // Adds to the full-size figure: 40000 and 12000 bytes are reported as 52000.
        outcome.bytes += SizeOf(target);
    }
    outcome.average = AverageOf(pixels, area);
    return outcome;
}

SliceOutcome SliceEncoder::Measure(const PixelView& pixels, const PageArea& area, double targetSsim,
                                   const std::atomic<bool>* cancel) {
    SliceOutcome outcome;
    if (area.automatic) {
        const FormatChoice choice =
            FormatChooser::Choose(pixels, targetSsim, cancel, PlainOf(area), area.avifCandidate);
        outcome = Chosen(choice, choice.singleColour);
    } else {
        outcome = PlainOutcome(
            area, PictureWriter::encodedSize(pixels, area.format, area.quality, area.quality),
            FormatChooser::IsSingleColour(pixels));
    }
    // Once cancelled, the outcome's format may mean nothing, so no half-size encoding is spent on
    // it.
    if (!area.HalfFile().empty() && !(cancel && cancel->load())) {
        const int quality = IsLossy(outcome.format) ? outcome.quality : area.quality;
        outcome.bytes += PictureWriter::encodedSize(HalfSize(pixels, area).view(), outcome.format,
                                                    quality, quality);
    }
    outcome.average = AverageOf(pixels, area);
    return outcome;
}

void SliceEncoder::NameChosenFiles(std::vector<PageArea>& areas,
                                   const std::vector<std::size_t>& written,
                                   const std::vector<SliceOutcome>& outcomes) {
    std::map<std::string, std::string> chosen; // planned name -> file written
    for (std::size_t i : written) {
        if (areas[i].automatic) {
            // A later written area with the same planned name replaces the earlier entry, so all
            // areas sharing that name end up with the last one's file.
            chosen[areas[i].file] = ChosenFile(areas[i], outcomes[i].format);
        }
    }
    for (PageArea& area : areas) {
        if (area.automatic) {
            const std::string planned = area.file;
            // Throws std::out_of_range if no written automatic area had this planned name.
            area.file = chosen.at(planned);
            // What follows the planned name is the extension: "a1" turned into "a1.png" leaves
            // ".png", which the other two names of the area receive as well.
            const std::string extension = area.file.substr(planned.size());
            if (!area.file2x.empty()) {
                area.file2x += extension;
            }
            if (!area.fileHalf.empty()) {
                area.fileHalf += extension;
            }
        }
    }
}

double SliceEncoder::LowestSsim(const std::vector<PageArea>& areas,
                                const std::vector<std::size_t>& written,
                                const std::vector<SliceOutcome>& outcomes) {
    double lowest = 1.0;
    for (std::size_t i : written) {
        // Both vectors are indexed by area number, not by position in the written list.
        if (areas[i].automatic) {
            lowest = std::min(lowest, outcomes[i].ssim);
        }
    }
    return lowest;
}

} // namespace tavelin
