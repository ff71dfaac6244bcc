#include "util/AtomicFile.h"

#include "util/TavelinError.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavelin {

namespace {

std::string systemText(int errorNumber) {
    return std::strerror(errorNumber);
}

} // namespace

AtomicFile::AtomicFile(std::filesystem::path target) : target_(std::move(target)) {
    std::filesystem::path folder = target_.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    std::string pattern = (folder / ("." + target_.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        const int e = errno;
        throw TavelinError("Nie można zapisać pliku " + target_.string() + ": " + systemText(e));
    }
    temporary_ = pattern;
    // Keep the permissions an ordinary new file would get (mkstemp makes it 0600),
    // or those of the file being replaced.
    struct stat old {};
    mode_t mode = 0;
    if (::stat(target_.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
        const int e = errno;
        ::close(fd);
        ::unlink(temporary_.c_str());
        throw TavelinError("Nie można zapisać pliku " + target_.string() + ": " + systemText(e));
    }
    // Encoders write in small pieces; a large buffer keeps the system calls few.
    std::setvbuf(file_, nullptr, _IOFBF, 1 << 20);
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
    throw TavelinError("Nie można zapisać pliku " + target_.string() + ": " +
                       systemText(errorNumber));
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
    if (::fsync(::fileno(file_)) != 0 && errno != EINVAL) {
        fail(errno);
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
    file.write(bytes);
    file.commit();
}

} // namespace tavelin
