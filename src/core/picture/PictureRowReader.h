#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "picture/PictureReader.h"

namespace tavelin {

// Reads a picture from its file top to bottom, a few rows at a time, without holding
// the file or the picture in memory. Only files that keep their rows in that order have
// one: baseline JPEG and non-interlaced PNG. The rows are the ones PictureReader gives
// (blue, green, red, 0). Failures throw TavelinError with PictureReader's messages.
class PictureRowReader {
public:
    virtual ~PictureRowReader();
    PictureRowReader(const PictureRowReader&) = delete;
    PictureRowReader& operator=(const PictureRowReader&) = delete;

    // Reads the file's header. Returns nullptr when the file is read another way (other
    // formats, progressive JPEG, interlaced PNG); PictureReader::readFile reads those.
    // Sizes are checked against the width and height limits only.
    static std::unique_ptr<PictureRowReader> open(const std::filesystem::path& path,
                                                  const PictureLimits& limits = {});

    int width() const { return width_; }
    int height() const { return height_; }
    // Rows read so far.
    int rowsRead() const { return rowsRead_; }
    const std::filesystem::path& path() const { return path_; }

    // Decodes the next count rows, each into its own buffer of width() × 4 bytes.
    void readRows(std::uint8_t* const* rows, int count);
    // For a caller that never reads the fourth byte (JPEG files are written without it):
    // the rows read from now on may keep any value there, which saves a pass over them.
    void leaveFourthByte() { fourthByteLeft_ = true; }
    // After the last row: reads the rest of the file, which must be there too.
    virtual void finish() = 0;

    // A reason given as a literal is a Polish text, translated here; one composed by the
    // caller is in the user's language already (Format(Tr(...))).
    [[noreturn]] void fail(const char* reason) const;
    [[noreturn]] void fail(const std::string& reason) const;
    [[noreturn]] void damaged() const;

protected:
    // Takes over the open file.
    PictureRowReader(std::filesystem::path path, std::FILE* file);
    std::FILE* file() const { return file_; }
    // Refuses sizes that are not positive or exceed the width and height limits.
    void setSize(std::int64_t width, std::int64_t height, const PictureLimits& limits);
    virtual void decodeRows(std::uint8_t* const* rows, int count) = 0;
    bool fourthByteLeft() const { return fourthByteLeft_; }

private:
    static constexpr std::size_t BufferBytes = std::size_t{1} << 20;

    std::filesystem::path path_;
    std::unique_ptr<char[]> buffer_; // the stream's, freed after the stream is closed
    std::FILE* file_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int rowsRead_ = 0;
    bool fourthByteLeft_ = false;
};

} // namespace tavelin
