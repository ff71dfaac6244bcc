#include "config/InstanceMarker.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace tavelin {

std::filesystem::path InstanceMarker::DefaultPath() {
    std::filesystem::path folder;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        folder = runtime;
    } else {
        std::error_code error;
        folder = std::filesystem::temp_directory_path(error);
        if (error) {
            folder = "/tmp";
        }
    }
    // The user id keeps users of a shared temporary folder apart.
    return folder / (std::string(Name) + std::to_string(::getuid()) + ".lock");
}

InstanceMarker::InstanceMarker(const std::filesystem::path& file) {
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        return;
    }
    // Nobody else holds the marker when an exclusive lock can be had at once; then it is
    // lowered to the shared lock that every copy keeps.
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        otherExists_ = errno == EWOULDBLOCK;
    }
    while (::flock(fd_, LOCK_SH) != 0 && errno == EINTR) {
    }
}

InstanceMarker::~InstanceMarker() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

} // namespace tavelin
