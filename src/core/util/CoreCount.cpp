/*
 * Counts the cores in the calling thread's affinity mask and takes the hardware's count when the
 * mask cannot be read.
 */
#include "util/CoreCount.h"

#include <algorithm>
#include <thread>

#include <sched.h>

namespace tavelin {

int UsableCores() {
    cpu_set_t mask;
    CPU_ZERO(&mask);
    if (::sched_getaffinity(0, sizeof mask, &mask) == 0) {
        const int count = CPU_COUNT(&mask);
        if (count > 0) {
            return count;
        }
    }
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

} // namespace tavelin
