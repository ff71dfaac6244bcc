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

} // namespace

std::string SliceEncoder::ChosenFile(const PageArea& area, PictureFormat chosen) {
    return area.file + SliceFormats::Of(chosen).extension;
}

namespace {

std::uint64_t SizeOf(const std::filesystem::path& file) {
    std::error_code ignored;
    const auto size = std::filesystem::file_size(file, ignored);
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

SliceOutcome SliceEncoder::Write(const PixelView& pixels, const PageArea& area, double targetSsim,
                                 const std::filesystem::path& folder) {
    const bool twoFiles = !area.HalfFile().empty();
    SliceOutcome outcome;
    if (area.automatic) {
        const FormatChoice choice = FormatChooser::Choose(
            pixels, targetSsim, nullptr, {area.format, area.quality}, area.avifCandidate);
        AtomicFile::writeAll(folder / (area.FullFile() + SliceFormats::Of(choice.format).extension),
                             choice.bytes);
        outcome = Chosen(choice, choice.singleColour);
    } else {
        const std::filesystem::path target = folder / area.FullFile();
        PictureWriter::write(pixels, target, area.format, area.quality, area.quality);
        outcome = SliceOutcome{area.format, IsLossy(area.format) ? area.quality : 0, SizeOf(target),
                               1.0, FormatChooser::IsSingleColour(pixels)};
    }
    if (twoFiles) {
        const int quality = IsLossy(outcome.format) ? outcome.quality : area.quality;
        const std::filesystem::path target =
            folder /
            (area.HalfFile() + (area.automatic ? SliceFormats::Of(outcome.format).extension : ""));
        PictureWriter::write(HalfSize(pixels, area).view(), target, outcome.format, quality,
                             quality);
        outcome.bytes += SizeOf(target);
    }
    return outcome;
}

SliceOutcome SliceEncoder::Measure(const PixelView& pixels, const PageArea& area, double targetSsim,
                                   const std::atomic<bool>* cancel) {
    SliceOutcome outcome;
    if (area.automatic) {
        const FormatChoice choice = FormatChooser::Choose(
            pixels, targetSsim, cancel, {area.format, area.quality}, area.avifCandidate);
        outcome = Chosen(choice, choice.singleColour);
    } else {
        outcome = SliceOutcome{
            area.format, IsLossy(area.format) ? area.quality : 0,
            PictureWriter::encodedSize(pixels, area.format, area.quality, area.quality), 1.0,
            FormatChooser::IsSingleColour(pixels)};
    }
    if (!area.HalfFile().empty() && !(cancel && cancel->load())) {
        const int quality = IsLossy(outcome.format) ? outcome.quality : area.quality;
        outcome.bytes += PictureWriter::encodedSize(HalfSize(pixels, area).view(), outcome.format,
                                                    quality, quality);
    }
    return outcome;
}

void SliceEncoder::NameChosenFiles(std::vector<PageArea>& areas,
                                   const std::vector<std::size_t>& written,
                                   const std::vector<SliceOutcome>& outcomes) {
    std::map<std::string, std::string> chosen; // planned name -> file written
    for (std::size_t i : written) {
        if (areas[i].automatic) {
            chosen[areas[i].file] = ChosenFile(areas[i], outcomes[i].format);
        }
    }
    for (PageArea& area : areas) {
        if (area.automatic) {
            const std::string planned = area.file;
            area.file = chosen.at(planned);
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
        if (areas[i].automatic) {
            lowest = std::min(lowest, outcomes[i].ssim);
        }
    }
    return lowest;
}

} // namespace tavelin
