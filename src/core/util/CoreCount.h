#pragma once

namespace tavelin {

// The cores this process may run on: those of its affinity mask (taskset, a container's
// cpuset), which std::thread::hardware_concurrency() ignores. At least one.
int UsableCores();

} // namespace tavelin
