#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace tavelin {

// Writes a file through a temporary file in the target's folder that is renamed over
// the target only by commit(). Destroyed without commit(), it removes the temporary
// file, so a failed write never touches an existing target.
class AtomicFile {
public:
    explicit AtomicFile(std::filesystem::path target);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // The open stream of the temporary file, for encoders that write to a FILE*.
    std::FILE* stream() { return file_; }
    void write(const void* data, std::size_t size);
    void write(std::string_view text) { write(text.data(), text.size()); }
    // Flushes, closes and renames over the target. Throws TavelinError with the
    // system's text when any of it fails.
    void commit();

    // Writes a whole file atomically.
    static void writeAll(const std::filesystem::path& target, std::string_view bytes);

private:
    [[noreturn]] void fail(int errorNumber);

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    std::FILE* file_ = nullptr;
    bool committed_ = false;
};

} // namespace tavelin
