#pragma once

#include <filesystem>

namespace tavelin {

// Tells a starting copy of the program whether another copy runs: every copy holds a
// shared lock on one file in the user's runtime folder, and the lock vanishes with the
// process that holds it. The marker is kept for the life of the process.
class InstanceMarker {
public:
    static constexpr const char* Name = "Tavelin:Rusmok:";

    // Opens and locks the marker file; never throws. When the file cannot be opened the
    // copy counts as the only one.
    explicit InstanceMarker(const std::filesystem::path& file = DefaultPath());
    ~InstanceMarker();
    InstanceMarker(const InstanceMarker&) = delete;
    InstanceMarker& operator=(const InstanceMarker&) = delete;

    // True when another process held the marker when this one was created.
    bool OtherExists() const { return otherExists_; }

    // $XDG_RUNTIME_DIR, else the temporary folder, + "Tavelin:Rusmok:<uid>.lock".
    static std::filesystem::path DefaultPath();

private:
    int fd_ = -1;
    bool otherExists_ = false;
};

} // namespace tavelin
