// Defaults for the sanitizer runtimes and for Qt, compiled into every test program (and
// into pebble-tool in the sanitizer build), so that a test behaves the same whether
// ctest or a developer starts it.

#include <cstdlib>
#include <filesystem>
#include <string>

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

// A test never reads or writes the user's own settings and recovery copies: the config
// folder is one of the test program's own, removed when the program ends.
std::string& OwnConfigHome() {
    static std::string folder;
    return folder;
}
const bool configHomeChosen = [] {
    char pattern[] = "/tmp/pebble-test-config-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        return false;
    }
    OwnConfigHome() = pattern;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(OwnConfigHome(), ignored);
    });
    return setenv("XDG_CONFIG_HOME", pattern, 1) == 0;
}();
} // namespace
