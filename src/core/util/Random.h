#pragma once

#include <cstdint>

namespace tavelin {

// The program-wide pseudo-random generator: 32-bit state stepped as
// state * 134775813 + 1, and a number below n taken from the high 32 bits of
// state * n. The overlay colours and the noise effect draw from the same instance.
class Random {
public:
    static Random& global();

    std::uint32_t seed() const { return state_; }
    void setSeed(std::uint32_t seed) { state_ = seed; }
    void seedFromClock();

    // A number in 0..n-1 (0 when n is 0).
    std::uint32_t below(std::uint32_t n) {
        state_ = state_ * 134775813u + 1u;
        return static_cast<std::uint32_t>((static_cast<std::uint64_t>(state_) * n) >> 32);
    }

private:
    std::uint32_t state_ = 0;
};

} // namespace tavelin
