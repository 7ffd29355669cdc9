// Defaults for the sanitizer runtimes and for Qt, compiled into every test program (and
// into pebble-tool in the sanitizer build), so that a test behaves the same whether
// ctest or a developer starts it.

#include <cstdlib>

extern "C" const char* __asan_default_options() {
    return "detect_leaks=1";
}

extern "C" const char* __ubsan_default_options() {
    return "print_stacktrace=1:halt_on_error=1";
}

// Leaks inside system libraries that Qt loads (fonts, X, D-Bus, GL drivers); not ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n"
           "leak:libdbus\n"
           "leak:libglib\n"
           "leak:libX11\n"
           "leak:libxcb\n"
           "leak:libEGL\n"
           "leak:libGLX\n";
}

namespace {
// Widget tests run on Qt's offscreen platform unless the caller chose another.
const bool offscreenChosen = [] { return setenv("QT_QPA_PLATFORM", "offscreen", 0) == 0; }();
} // namespace
