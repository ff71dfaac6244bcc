#include "slicing/SliceEncoder.h"

#include "slicing/FormatChooser.h"
#include "slicing/PageGenerator.h"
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
    return format == PictureFormat::Jpeg || format == PictureFormat::WebP;
}

} // namespace

std::string SliceEncoder::ChosenFile(const PageArea& area, PictureFormat chosen) {
    return area.file + PageGenerator::FormatExtension(static_cast<int>(chosen));
}

SliceOutcome SliceEncoder::Write(const PixelView& pixels, const PageArea& area, double targetSsim,
                                 const std::filesystem::path& folder) {
    if (area.automatic) {
        const FormatChoice choice = FormatChooser::Choose(pixels, targetSsim);
        AtomicFile::writeAll(folder / ChosenFile(area, choice.format), choice.bytes);
        return Chosen(choice, choice.singleColour);
    }
    const std::filesystem::path target = folder / area.file;
    PictureWriter::write(pixels, target, area.format, area.quality, area.quality);
    std::error_code ignored;
    const auto size = std::filesystem::file_size(target, ignored);
    return SliceOutcome{area.format, IsLossy(area.format) ? area.quality : 0, ignored ? 0 : size,
                        1.0, FormatChooser::IsSingleColour(pixels)};
}

SliceOutcome SliceEncoder::Measure(const PixelView& pixels, const PageArea& area, double targetSsim,
                                   const std::atomic<bool>* cancel) {
    if (area.automatic) {
        const FormatChoice choice = FormatChooser::Choose(pixels, targetSsim, cancel);
        return Chosen(choice, choice.singleColour);
    }
    return SliceOutcome{area.format, IsLossy(area.format) ? area.quality : 0,
                        PictureWriter::encodedSize(pixels, area.format, area.quality, area.quality),
                        1.0, FormatChooser::IsSingleColour(pixels)};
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
            area.file = chosen.at(area.file);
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
