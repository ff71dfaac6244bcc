#include "picture/PictureRowReader.h"

#include "i18n/Translate.h"
#include "picture/JpegRowReader.h"
#include "picture/PngRowReader.h"
#include "util/TavelinError.h"

#include <memory>
#include <new>
#include <stdexcept>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavelin {

PictureRowReader::PictureRowReader(std::filesystem::path path, std::FILE* file)
    : path_(std::move(path)), file_(file) {}

PictureRowReader::~PictureRowReader() {
    if (file_) {
        std::fclose(file_);
    }
}

std::unique_ptr<PictureRowReader> PictureRowReader::open(const std::filesystem::path& path,
                                                         const PictureLimits& limits) {
    // Whatever cannot be opened here is left to PictureReader, which says why. Opened
    // without waiting, as a named pipe would wait for a writer; only regular files follow.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file) {
        ::close(fd);
        return nullptr;
    }
    // Decoders take the file in small pieces; a large buffer keeps the system calls few.
    // The C library gives a stream a buffer of the size asked only with the buffer itself
    // (without it, one disk block: a system call per 4 KiB), set before the first read.
    // It outlives the stream: the reader that closes the stream keeps it.
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[BufferBytes]);
    if (buffer) {
        std::setvbuf(file, buffer.get(), _IOFBF, BufferBytes);
    }
    struct stat info {};
    std::uint8_t head[16];
    std::size_t got = 0;
    if (::fstat(::fileno(file), &info) == 0 && S_ISREG(info.st_mode)) {
        got = std::fread(head, 1, sizeof head, file);
    }
    if (got == 0 || std::fseek(file, 0, SEEK_SET) != 0) {
        std::fclose(file);
        return nullptr;
    }
    std::unique_ptr<PictureRowReader> reader;
    switch (PictureReader::rowFormatOf(path, head, got)) {
    case PictureReader::RowFormat::Jpeg:
        reader = JpegRowReader::open(path, file, limits);
        break;
    case PictureReader::RowFormat::Png:
        reader = PngRowReader::open(path, file, limits);
        break;
    case PictureReader::RowFormat::None:
        std::fclose(file);
        break;
    }
    if (reader) {
        reader->buffer_ = std::move(buffer);
    }
    return reader;
}

void PictureRowReader::readRows(std::uint8_t* const* rows, int count) {
    if (count <= 0) {
        return;
    }
    // Compared by subtraction so that no sum can overflow: with height 100 and 98 rows read, a
    // request for 3 is refused before anything is decoded.
    if (count > height_ - rowsRead_) {
        throw std::out_of_range("rows past the end of the picture");
    }
    decodeRows(rows, count);
    // Counted only after decodeRows() returns, so an exception leaves the count as it was.
    rowsRead_ += count;
}

void PictureRowReader::setSize(std::int64_t width, std::int64_t height,
                               const PictureLimits& limits) {
    if (width <= 0 || height <= 0) {
        fail(Format(Tr("nieprawidłowy rozmiar obrazu (%1 × %2)"), width, height));
    }
    if (width > limits.maxWidth || height > limits.maxHeight) {
        fail(Format(Tr("obraz ma rozmiar %1 × %2 pikseli, a największy dopuszczalny to %3 × %4 "
                       "pikseli"),
                    width, height, limits.maxWidth, limits.maxHeight));
    }
    width_ = static_cast<int>(width);
    height_ = static_cast<int>(height);
}

void PictureRowReader::fail(const char* reason) const {
    fail(std::string(Tr(reason)));
}

void PictureRowReader::fail(const std::string& reason) const {
    throw TavelinError(Format(Tr("Nie można wczytać pliku %1: %2."), path_.string(), reason));
}

void PictureRowReader::damaged() const {
    fail("plik jest uszkodzony lub niekompletny");
}

} // namespace tavelin
