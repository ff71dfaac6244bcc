#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

// What must hold for every input. A broken invariant aborts, so libFuzzer keeps the input
// as a finding like any crash.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

// A text as the settings writers keep it: a line break inside a value or key becomes a
// space.
inline std::string asWritten(std::string text) {
    for (char& c : text) {
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    return text;
}
