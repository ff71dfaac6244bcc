#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace tavelin {

// Writes a file through a temporary file in the target's folder that is renamed over
// the target only by commit(). Destroyed without commit(), it removes the temporary
// file, so a failed write never touches an existing target. commit() flushes the file
// to disk before the rename, unless the thread is inside a FlushLater scope.
class AtomicFile {
public:
    // Which files a FlushLater scope renames into place without flushing them first.
    enum class Deferred {
        None,
        // Only files that replace none: a file that replaces another may be named by
        // something already on the disk, so it is flushed before the rename as ever.
        NewFiles,
        All, // every file: for a caller that first removed whatever names them
    };

    // While one lives, the files this thread commits (those it defers) are renamed into
    // place without being flushed first: readers still never see half a file, but after
    // a power cut such a file may be empty or missing until SyncFileSystem() has
    // returned. For many files at once, where one flush of the file system costs far
    // less than one each.
    class FlushLater {
    public:
        explicit FlushLater(Deferred which = Deferred::All);
        ~FlushLater();
        // The calling thread's scope: threads that write files for it enter one of
        // their own.
        static Deferred Active();
        FlushLater(const FlushLater&) = delete;
        FlushLater& operator=(const FlushLater&) = delete;

    private:
        Deferred previous_;
    };

    // Flushes everything written to the file system that holds folder, the folder's
    // entries included. Throws TavelinError with the system's text when it fails.
    static void SyncFileSystem(const std::filesystem::path& folder);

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

    // Writes a whole file atomically, flushed before the rename even inside a FlushLater
    // scope: for pages, projects and settings, each a file on its own.
    static void writeAll(const std::filesystem::path& target, std::string_view bytes);

private:
    [[noreturn]] void fail(int errorNumber);

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    std::FILE* file_ = nullptr;
    bool committed_ = false;
    bool flush_ = true;
    static constexpr std::size_t BufferBytes = 256 * 1024;
    std::unique_ptr<char[]> buffer_; // the stream's, closed before the buffer goes
};

} // namespace tavelin
