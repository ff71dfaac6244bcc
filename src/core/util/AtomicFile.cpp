#include "util/AtomicFile.h"

#include "i18n/Translate.h"
#include "util/SystemErrorText.h"
#include "util/TavelinError.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace tavelin {

namespace {

thread_local AtomicFile::Deferred deferred = AtomicFile::Deferred::None;

std::string systemText(int errorNumber) {
    return SystemErrorText(errorNumber);
}

// Creates a new file beside the target under a name no other writer has, ".NAME.xxxxxx",
// with mode 0666 so that the kernel applies the umask. The umask is never changed
// here: it is the whole process's, and pages are written from several threads while
// others make folders. Returns the descriptor, or -1 with errno set.
int createTemporary(const std::filesystem::path& folder, const std::string& name,
                    std::filesystem::path& temporary) {
    static constexpr char letters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::atomic<std::uint64_t> sequence{0};
    thread_local std::mt19937_64 random{std::random_device{}()};
    // The temporary's name is 8 bytes longer than the target's; a target whose name is
    // near the longest the system takes lends it only its beginning, cut between letters.
    constexpr std::size_t suffixBytes = 6;
    std::size_t kept = std::min(name.size(), std::size_t{NAME_MAX} - 2 - suffixBytes);
    while (kept > 0 && kept < name.size() &&
           (static_cast<unsigned char>(name[kept]) & 0xC0) == 0x80) {
        --kept;
    }
    const std::string stem = name.substr(0, kept);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::uint64_t bits = random() ^ (sequence.fetch_add(1) * 0x9E3779B97F4A7C15ull);
        std::string suffix(suffixBytes, 'a');
        for (char& c : suffix) {
            c = letters[bits % (sizeof letters - 1)];
            bits /= sizeof letters - 1;
        }
        std::filesystem::path candidate = folder / ("." + stem + "." + suffix);
        const int fd = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            temporary = std::move(candidate);
            return fd;
        }
        if (errno != EEXIST) {
            return -1;
        }
    }
    errno = EEXIST;
    return -1;
}

} // namespace

AtomicFile::FlushLater::FlushLater(Deferred which) : previous_(deferred) {
    deferred = which;
}

AtomicFile::FlushLater::~FlushLater() {
    deferred = previous_;
}

AtomicFile::Deferred AtomicFile::FlushLater::Active() {
    return deferred;
}

void AtomicFile::SyncFileSystem(const std::filesystem::path& folder) {
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::syncfs(fd) != 0) {
        const int e = errno;
        if (fd >= 0) {
            ::close(fd);
        }
        throw TavelinError(Format(Tr("Nie można zapisać zmian na dysku w folderze %1: %2"),
                                  folder.string(), systemText(e)));
    }
    ::close(fd);
}

AtomicFile::AtomicFile(std::filesystem::path target)
    : target_(std::move(target)), flush_(deferred != Deferred::All) {
    std::filesystem::path folder = target_.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    const int fd = createTemporary(folder, target_.filename().string(), temporary_);
    if (fd < 0) {
        fail(errno);
    }
    // A new file gets the mode the process's umask gives (the kernel applies it at
    // creation); a replaced file keeps its own.
    struct stat old {};
    if (::stat(target_.c_str(), &old) == 0) {
        ::fchmod(fd, old.st_mode & 07777);
    } else if (deferred == Deferred::NewFiles) {
        flush_ = false;
    }
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
        const int e = errno;
        ::close(fd);
        ::unlink(temporary_.c_str());
        fail(e);
    }
    // Encoders write in small pieces; a large buffer keeps the system calls few. It is
    // given, not sized: for a buffer of its own the C library takes the block size, 4 KiB.
    buffer_.reset(new char[BufferBytes]); // not cleared: the stream fills it
    std::setvbuf(file_, buffer_.get(), _IOFBF, BufferBytes);
}

AtomicFile::~AtomicFile() {
    if (file_) {
        std::fclose(file_);
    }
    if (!committed_) {
        ::unlink(temporary_.c_str());
    }
}

void AtomicFile::fail(int errorNumber) {
    throw TavelinError(
        Format(Tr("Nie można zapisać pliku %1: %2"), target_.string(), systemText(errorNumber)));
}

void AtomicFile::write(const void* data, std::size_t size) {
    if (size > 0 && std::fwrite(data, 1, size, file_) != size) {
        fail(errno ? errno : EIO);
    }
}

void AtomicFile::commit() {
    if (std::fflush(file_) != 0) {
        fail(errno);
    }
    if (flush_ && ::fsync(::fileno(file_)) != 0 && errno != EINVAL) {
        fail(errno);
    }
    // A large file goes to the disk now, without waiting for it: the one flush of the
    // file system later then finds little left to write. Small ones are left to that
    // flush, which writes them together. Only a hint, so its failure is not one.
    constexpr long EarlyWriteBytes = 1L << 20;
    if (!flush_ && std::ftell(file_) >= EarlyWriteBytes) {
        ::sync_file_range(::fileno(file_), 0, 0, SYNC_FILE_RANGE_WRITE);
    }
    const int closed = std::fclose(file_);
    file_ = nullptr;
    if (closed != 0) {
        fail(errno);
    }
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        fail(errno);
    }
    committed_ = true;
}

void AtomicFile::writeAll(const std::filesystem::path& target, std::string_view bytes) {
    AtomicFile file(target);
    file.flush_ = true;
    file.write(bytes);
    file.commit();
}

} // namespace tavelin
