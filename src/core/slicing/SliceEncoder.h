#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "picture/PictureWriter.h"
#include "pixels/PixelView.h"

namespace tavelin {

struct PageArea;

// What one slice became.
struct SliceOutcome {
    PictureFormat format = PictureFormat::Jpeg;
    int quality = 0; // JPEG or WebP quality; 0 for the other formats
    std::uint64_t bytes = 0;
    double ssim = 1.0; // of the chosen file, for an area of format "Automatyczny"
    bool singleColour = false;
    std::uint32_t average = 0; // e-mail areas: the mean colour of the area, 00BBGGRR
};

// Encodes the slice of one planned area: in the area's format and quality, or, for an
// area of format "Automatyczny", in the format FormatChooser picks. Writing and
// measuring go through the same encoders, so the measured bytes are the bytes written.
class SliceEncoder {
public:
    // Writes the slice into folder: folder / area.file, or for "Automatyczny" the name
    // ChosenFile gives.
    static SliceOutcome Write(const PixelView& pixels, const PageArea& area, double targetSsim,
                              const std::filesystem::path& folder);
    // The same figures without writing anything. For "Automatyczny" it returns early when
    // cancel is set, with figures that mean nothing.
    static SliceOutcome Measure(const PixelView& pixels, const PageArea& area, double targetSsim,
                                const std::atomic<bool>* cancel = nullptr);

    // The file of an "Automatyczny" area: its planned name and the chosen format's extension.
    static std::string ChosenFile(const PageArea& area, PictureFormat chosen);
    // The outcome of an area written in its own format: bytes of it, at its quality.
    static SliceOutcome PlainOutcome(const PageArea& area, std::uint64_t bytes, bool singleColour);
    // Gives every "Automatyczny" area the file name of the file written for it: its own, or
    // that of the later area of the same name whose file it shares. outcomes are by area.
    static void NameChosenFiles(std::vector<PageArea>& areas,
                                const std::vector<std::size_t>& written,
                                const std::vector<SliceOutcome>& outcomes);
    // The lowest SSIM of the written "Automatyczny" slices; 1 when there are none.
    static double LowestSsim(const std::vector<PageArea>& areas,
                             const std::vector<std::size_t>& written,
                             const std::vector<SliceOutcome>& outcomes);
};

} // namespace tavelin
