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

#if defined(__SANITIZE_THREAD__)
// Debian's cpp-httplib (the tests' HTTP client, the game's HTTP transport) is built without
// ThreadSanitizer, so it cannot see that library's own locking and reports races inside it
// that are none; the game and berrimax-server (its key-set fetch and store check) carry the same list.
// The transport's deadline stops a request from its watchdog thread: the library takes its
// socket lock inside itself (unseen) and releases it in code inlined into ours, which the
// sanitizer would report as an unlock of a lock never taken.
extern "C" const char* __tsan_default_suppressions() {
  return "called_from_lib:libcpp-httplib.so.0.11\nrace:libcpp-httplib.so.0.11\n"
         "mutex:HttpTransportWatchdog::Watch\n";
}
#endif

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
