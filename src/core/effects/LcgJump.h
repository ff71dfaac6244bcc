#pragma once

#include <cstdint>

namespace tavelin {

// n steps of the program-wide generator (state * 134775813 + 1, see util/Random.h) as
// one affine map state * multiplier + increment, so that a run of draws can start
// anywhere in the sequence and the draws of one pixel need not wait for each other.
struct LcgJump {
    std::uint32_t multiplier = 1;
    std::uint32_t increment = 0;

    std::uint32_t apply(std::uint32_t state) const { return state * multiplier + increment; }

    // This map followed by next.
    LcgJump then(const LcgJump& next) const {
        return {multiplier * next.multiplier, increment * next.multiplier + next.increment};
    }

    static LcgJump steps(std::uint64_t n) {
        LcgJump result;
        LcgJump power{134775813u, 1u};
        while (n != 0) {
            if ((n & 1) != 0) {
                result = result.then(power);
            }
            power = power.then(power);
            n >>= 1;
        }
        return result;
    }
};

} // namespace tavelin
