// Test entry point shared by every test program.
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#define BERRIMAX_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BERRIMAX_LSAN 1
#endif
#endif

#ifdef BERRIMAX_LSAN
// The C library keeps the search path of a locale loaded from LOCPATH for the life of the
// process (the thousands-separator test loads one it compiled): memory that is never freed by
// design, not a leak of the game's.
extern "C" const char* __lsan_default_suppressions() { return "leak:argz_add_sep\n"; }
#endif

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
