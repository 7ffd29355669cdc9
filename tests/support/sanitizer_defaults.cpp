// Defaults for the sanitizer runtimes and for Qt, compiled into every test program (and
// into pebble-tool in the sanitizer build), so that a test behaves the same whether
// ctest or a developer starts it.

#include <cstdlib>
#include <filesystem>
#include <string>

// Leak checking stays on. intercept_tls_get_addr=0: the runtime of GCC 12 (and LLVM up to
// 16) takes a dynamic TLS block that malloc happens to place 16 bytes into a page for one
// with a glibc 2.19 header, reads the two words before it as the block's start and size,
// and LeakSanitizer's tracer then dies scanning that bogus range ("Tracer caught signal
// 11"). Such blocks come from libraries loaded at run time that use TLS: libjpeg behind
// Qt's JPEG plugin, libcups and its TLS and Kerberos libraries behind the CUPS print
// plugin, NSS modules; whether one lands on the fatal offset depends on the allocations
// before it, so a test failed every time on one machine and never on another. Without
// the interception the blocks are still scanned: they are heap blocks reached from the
// thread's vector of TLS blocks.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=1:intercept_tls_get_addr=0";
}

extern "C" const char* __ubsan_default_options() {
    return "print_stacktrace=1:halt_on_error=1";
}

// Leaks inside system libraries that Qt loads (fonts, X, D-Bus, GL drivers), and inside
// libzip as lib3mf 1.8 drives it when a test reads a 3MF package back; not ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n"
           "leak:libdbus\n"
           "leak:libglib\n"
           "leak:libX11\n"
           "leak:libxcb\n"
           "leak:libEGL\n"
           "leak:libGLX\n"
           "leak:libzip\n";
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
