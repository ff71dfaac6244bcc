#pragma once

#include <memory>

#include "picture/PictureRowReader.h"

namespace tavelin {

// Baseline JPEG through libjpeg-turbo, scanline by scanline, with the same output as
// JpegDecoder.
class JpegRowReader final : public PictureRowReader {
public:
    // Takes over the open file and reads its header. nullptr when the file holds its
    // picture in several scans (progressive and the like): libjpeg keeps such a picture
    // whole in memory.
    static std::unique_ptr<PictureRowReader> open(const std::filesystem::path& path,
                                                  std::FILE* file, const PictureLimits& limits);
    ~JpegRowReader() override;

    void finish() override;

private:
    struct Session;

    JpegRowReader(const std::filesystem::path& path, std::FILE* file);
    void decodeRows(std::uint8_t* const* rows, int count) override;
    // After a libjpeg error: too many scans, or a damaged file.
    [[noreturn]] void refuse() const;

    std::unique_ptr<Session> session_;
    bool failed_ = false;
};

} // namespace tavelin
