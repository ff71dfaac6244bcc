#pragma once

#include <cstdio>
#include <cstdlib>

// What must hold for every input. A broken invariant aborts, so libFuzzer keeps the input
// as a finding like any crash.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)
