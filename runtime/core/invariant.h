#pragma once
// An invariant of the runtime that does not hold: a fault of the runtime
// itself, never of what a procedure or a person gave it. Reported as the
// table layer reports a misuse, one line on stderr naming the layer, and the
// process stops in every build, so that a test fails where the fault is.
#include <cstdio>
#include <cstdlib>
#include <string>

namespace rt {

[[noreturn]] inline void broken(const char* layer, const std::string& what) {
    std::fprintf(stderr, "%s: %s\n", layer, what.c_str());
    std::abort();
}

}  // namespace rt
