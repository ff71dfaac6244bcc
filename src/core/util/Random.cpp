/*
 * Creates the shared generator on first use and can restart its sequence from the milliseconds of
 * the steady clock.
 */
#include "util/Random.h"

#include <chrono>

namespace tavelin {

Random& Random::global() {
    static Random instance;
    return instance;
}

void Random::seedFromClock() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    state_ = static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

} // namespace tavelin
