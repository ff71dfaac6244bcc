#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "picture/PictureReader.h"
#include "pixels/Bitmap.h"

namespace tavelin {

// What a decoder works from: the whole file in memory, the file's name for messages,
// and the size limits. Decoders report every failure through the fail functions, which
// throw TavelinError with a Polish text naming the file.
class DecodeContext {
public:
    // Reads the whole file.
    DecodeContext(std::filesystem::path path, const PictureLimits& limits);
    // Bytes already in memory, which must outlive the context.
    DecodeContext(std::filesystem::path path, const PictureLimits& limits, const std::uint8_t* data,
                  std::size_t size);
    // The same file name and limits over other bytes (a picture embedded in a container).
    DecodeContext(const DecodeContext& outer, const std::uint8_t* data, std::size_t size);

    const std::filesystem::path& path() const { return path_; }
    const PictureLimits& limits() const { return limits_; }
    const std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }

    // Refuses sizes that are not positive or exceed the limits, before anything is
    // allocated; otherwise returns an uninitialised bitmap of that size.
    Bitmap allocate(std::int64_t width, std::int64_t height) const;
    void checkSize(std::int64_t width, std::int64_t height) const;

    // A reason given as a literal is a Polish text, translated here; one composed by the
    // caller is in the user's language already (Format(Tr(...))).
    [[noreturn]] void fail(const char* reason) const;
    [[noreturn]] void fail(const std::string& reason) const;
    [[noreturn]] void damaged() const;
    [[noreturn]] void unsupportedVariant(const char* what) const;
    [[noreturn]] void unsupportedVariant(const std::string& what) const;

private:
    std::filesystem::path path_;
    PictureLimits limits_;
    std::shared_ptr<std::uint8_t[]> owned_;
    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace tavelin
