// The leak checker of sanitized builds, told about CLN.

#if defined(__SANITIZE_ADDRESS__)
#define NAGIBAR_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NAGIBAR_ASAN 1
#endif
#endif
#ifdef NAGIBAR_ASAN
// CLN, the number library under GiNaC, allocates a few bytes when it starts
// and keeps them for the life of the process; the leak checker would fail
// every run for them, and its list of the suppressions used would fill
// standard error. Its stack cannot be walked past CLN's own frames, so the
// whole library is named. Compiled into every program that links the
// library, CLN being loaded by each of them.
extern "C" const char* __lsan_default_suppressions() { return "leak:libcln.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif
