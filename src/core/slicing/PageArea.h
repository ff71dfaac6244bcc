#pragma once

#include <cstdint>
#include <string>

#include "picture/PictureWriter.h"
#include "slicing/TTabela.h"

namespace tavelin {

// One area of the page, in output order.
struct PageArea {
    AreaCells cells;
    int left = 0, top = 0, right = 0, bottom = 0; // picture pixels, right/bottom exclusive
    std::string id;                               // d_<last column>_<first row>
    std::string defaultName;                      // <last column - 1>-<first row - 1>
    std::string file;                             // file name written, with extension
    std::string file2x;            // density 2: the full-size file; the file above is half size
    std::string fileHalf;          // a fluid page's area wider than a telephone, without density 2:
                                   // its half-size file beside the full-size one above
    int width1x = 0, height1x = 0; // density 2 or fileHalf: the half-size file's pixels
    PictureFormat format = PictureFormat::Jpeg; // "Automatyczny": the plain file's (JPEG, WebP
                                                // or AVIF)
    int quality = 100;                          // JPEG, WebP or AVIF quality
    bool automatic = false; // "Automatyczny": file lacks its extension until the format is chosen
    bool avifCandidate = false; // "Automatyczny" may choose AVIF (not in e-mail)
    bool email = false;     // e-mail: only formats every mail client shows; one file at density 2
    std::uint32_t average = 0; // e-mail: the mean colour of the file it shows, 00BBGGRR
    const TOpis* options = nullptr;

    // The full-size file and the half-size one (empty when there is none).
    const std::string& FullFile() const { return file2x.empty() ? file : file2x; }
    const std::string& HalfFile() const { return file2x.empty() ? fileHalf : file; }
};

} // namespace tavelin
