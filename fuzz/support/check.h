#pragma once
// What a harness does when the code under test breaks a promise: print what was expected
// and abort, so libFuzzer keeps the input as a crash and a sanitizer build shows the stack.

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition, what)                                                                      \
  do {                                                                                                   \
    if (!(condition)) {                                                                                  \
      std::fprintf(stderr, "%s:%d: broken promise: %s\n  (%s)\n", __FILE__, __LINE__, what, #condition); \
      std::abort();                                                                                      \
    }                                                                                                    \
  } while (0)
