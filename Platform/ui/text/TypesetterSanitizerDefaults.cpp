// What LeakSanitizer is to ignore in the font libraries under the text engine (Typesetter.cpp).
// A sanitizer runtime takes these only from the program itself, never from a shared library (its
// own empty default comes first), so this file is compiled into every program that links the
// platform rather than into the platform library. (ThreadSanitizer's are in
// tests/tsan-suppressions.txt, which the test presets name.)
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVALA_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(ORVALA_ADDRESS_SANITIZER)
// Fontconfig keeps its patterns with pointers stored as offsets, which LeakSanitizer cannot
// follow, so the font map's caches (alive until exit) would be reported as leaked.
extern "C" const char* __lsan_default_suppressions() {  // NOLINT(bugprone-reserved-identifier)
  return "leak:libfontconfig.so\n";
}
#endif
