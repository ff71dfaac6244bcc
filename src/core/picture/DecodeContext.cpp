/*
 * Loads a regular file whole into memory, or wraps bytes already there, and gives decoders the
 * checks and failures they share. An allocation passes the size check first, then asks the system
 * for large pages before the decoder writes. Each failure ends in the fail overload that takes a
 * std::string, which throws a TavelinError naming the path. A context built over another one
 * shares the outer context's buffer, if it has one, and keeps its path and limits.
 */
#include "picture/DecodeContext.h"

#include "i18n/Translate.h"
#include "util/SystemErrorText.h"
#include "util/TavelinError.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavelin {

namespace {

// Larger files are refused: no picture within the pixel limits needs more.
constexpr std::uint64_t maxFileBytes = std::uint64_t{2} << 30;

// A large picture's memory is still untouched when a decoder fills it. In 2 MiB pages
// the first writes cost far fewer faults and TLB misses: decoding a 24-megapixel JPEG
// into 4 KiB pages took about twice as long.
void adviseLargePages(std::uint8_t* data, std::size_t size) {
    constexpr std::uintptr_t hugePage = std::uintptr_t{2} << 20;
    // From 4 MiB up, a range holds at least one whole aligned 2 MiB page wherever it begins.
    if (size < 2 * hugePage) {
        return;
    }
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    // The start is rounded up and the end down, so the advice stays within this buffer. A buffer
    // of 5 MiB starting 1 MiB past a boundary gives first at 2 MiB and last at 6 MiB, which is two
    // pages.
    const std::uintptr_t first = (begin + hugePage - 1) & ~(hugePage - 1);
    const std::uintptr_t last = (begin + size) & ~(hugePage - 1);
    if (last > first) {
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    }
}

} // namespace

DecodeContext::DecodeContext(std::filesystem::path path, const PictureLimits& limits)
    : path_(std::move(path)), limits_(limits) {
    // Without waiting: opening a named pipe would block until something writes to it.
    // The flag changes nothing for the regular files read here.
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        fail(SystemErrorText(errno));
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        // When fstat itself failed, the zeroed info makes S_ISDIR false and errno is used. It is
        // read before close, which may change it.
        const int error = S_ISDIR(info.st_mode) ? EISDIR : errno;
        ::close(fd);
        fail(SystemErrorText(error ? error : EINVAL));
    }
    // A file of exactly 2 GiB still passes.
    if (static_cast<std::uint64_t>(info.st_size) > maxFileBytes) {
        ::close(fd);
        fail("plik jest zbyt duży");
    }
    const auto total = static_cast<std::size_t>(info.st_size);
    owned_ = std::shared_ptr<std::uint8_t[]>(new std::uint8_t[total + 1]);
    std::size_t done = 0;
    while (done < total) {
        // read may return fewer bytes than asked, so each turn continues at done. A call
        // interrupted by a signal is simply repeated.
        const ssize_t got = ::read(fd, owned_.get() + done, total - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            const int error = errno;
            ::close(fd);
            fail(SystemErrorText(error));
        }
        if (got == 0) {
            break; // the file shrank while being read
        }
        done += static_cast<std::size_t>(got);
    }
    ::close(fd);
    data_ = owned_.get();
    // The bytes actually read count, not the size fstat gave: after a shrink the tail of the
    // buffer is uninitialised and must stay out of reach.
    size_ = done;
    if (size_ == 0) {
        fail("plik jest pusty");
    }
}

DecodeContext::DecodeContext(std::filesystem::path path, const PictureLimits& limits,
                             const std::uint8_t* data, std::size_t size)
    : path_(std::move(path)), limits_(limits), data_(data), size_(size) {
    if (size_ == 0) {
        fail("plik jest pusty");
    }
}

// Copying owned_ keeps a buffer read from a file alive for the inner context. Over borrowed bytes
// owned_ is empty, and the caller's lifetime rule still holds.
DecodeContext::DecodeContext(const DecodeContext& outer, const std::uint8_t* data, std::size_t size)
    : path_(outer.path_), limits_(outer.limits_), owned_(outer.owned_), data_(data), size_(size) {}

void DecodeContext::checkSize(std::int64_t width, std::int64_t height) const {
    if (width <= 0 || height <= 0) {
        fail(Format(Tr("nieprawidłowy rozmiar obrazu (%1 × %2)"), width, height));
    }
    // The sides are compared first, so the product is formed just for sides within the limits. At
    // four bytes a pixel, 6000 × 4000 needs 96,000,000 bytes.
    const bool tooLarge =
        width > limits_.maxWidth || height > limits_.maxHeight ||
        static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 4 >
            limits_.maxPixelBytes;
    if (tooLarge) {
        fail(Format(Tr("obraz ma rozmiar %1 × %2 pikseli, a największy dopuszczalny to %3 × %4 "
                       "pikseli i %5 MiB pamięci"),
                    width, height, limits_.maxWidth, limits_.maxHeight,
                    limits_.maxPixelBytes >> 20));
    }
}

Bitmap DecodeContext::allocate(std::int64_t width, std::int64_t height) const {
    checkSize(width, height);
    try {
        // The sides are narrowed to int after checkSize has bounded them.
        Bitmap out = Bitmap::uninitialized(static_cast<int>(width), static_cast<int>(height));
        adviseLargePages(out.data(), out.byteSize());
        return out;
    } catch (const std::bad_alloc&) {
        fail(Format(Tr("za mało pamięci na obraz %1 × %2 pikseli"), width, height));
    }
}

void DecodeContext::fail(const char* reason) const {
    fail(std::string(Tr(reason)));
}

void DecodeContext::fail(const std::string& reason) const {
    throw TavelinError(Format(Tr("Nie można wczytać pliku %1: %2."), path_.string(), reason));
}

void DecodeContext::damaged() const {
    fail("plik jest uszkodzony lub niekompletny");
}

void DecodeContext::unsupportedVariant(const char* what) const {
    unsupportedVariant(std::string(Tr(what)));
}

void DecodeContext::unsupportedVariant(const std::string& what) const {
    // The composed reason is a std::string, so it goes to the overload that does not translate it
    // a second time.
    fail(Format(Tr("nieobsługiwany wariant formatu (%1)"), what));
}

} // namespace tavelin
