#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>

namespace tavelin {

// A JPEG file written a few rows at a time, as the rows arrive: byte for byte the file
// PictureWriter::writeJpeg writes of the same pixels at the same quality. Through an
// AtomicFile, so the target is replaced only by commit(). Throws TavelinError with
// PictureWriter's messages.
class JpegRowWriter {
public:
    JpegRowWriter(const std::filesystem::path& path, int width, int height, int quality);
    ~JpegRowWriter();
    JpegRowWriter(const JpegRowWriter&) = delete;
    JpegRowWriter& operator=(const JpegRowWriter&) = delete;

    // The next count rows (blue, green, red, fourth byte ignored), stride bytes apart.
    void writeRows(const std::uint8_t* first, std::size_t stride, int count);
    // Whether every pixel written so far has the colour of the first.
    bool singleColour() const { return singleColour_; }
    // After the last row: ends the file and puts it in place. Returns its size in bytes.
    std::uint64_t commit();

private:
    struct Session;

    [[noreturn]] void fail() const;

    std::filesystem::path path_;
    std::unique_ptr<Session> session_;
    int width_;
    int height_;
    int rowsWritten_ = 0;
    bool singleColour_ = true;
    std::uint8_t firstColour_[3] = {};
};

} // namespace tavelin
