#pragma once

#include <memory>

#include "picture/PictureRowReader.h"

namespace tavelin {

// Non-interlaced PNG through libpng, row by row, with the same output as PngDecoder:
// palette and grey expanded, 16-bit channels reduced to 8, transparency blended onto
// white.
class PngRowReader final : public PictureRowReader {
public:
    // Takes over the open file and reads its header. nullptr for an interlaced picture.
    static std::unique_ptr<PictureRowReader> open(const std::filesystem::path& path,
                                                  std::FILE* file, const PictureLimits& limits);
    ~PngRowReader() override;

    void finish() override;

private:
    struct Session;

    PngRowReader(const std::filesystem::path& path, std::FILE* file);
    void decodeRows(std::uint8_t* const* rows, int count) override;

    std::unique_ptr<Session> session_;
    bool failed_ = false;
};

} // namespace tavelin
