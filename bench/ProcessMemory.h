#pragma once

#include <cstring>
#include <fstream>
#include <string>

// This process's resident memory as the kernel reports it, for the benchmarks.
namespace bench {

// A line of /proc/self/status such as "VmHWM:" (the peak) or "VmRSS:" (now), in MiB;
// 0 when the line is missing.
inline double statusMiB(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::stod(line.substr(std::strlen(key))) / 1024.0;
    return 0;
}

// Lets the kernel forget the peak so far: the next "VmHWM:" counts from the memory
// resident now.
inline void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

} // namespace bench
