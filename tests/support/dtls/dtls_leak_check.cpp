// Places a thread's dynamic TLS block 16 bytes into a page, the offset at which the
// sanitizer runtime of GCC 12 takes it for a block with a glibc 2.19 header and hands
// LeakSanitizer a bogus range ("Tracer caught signal 11"), then exits with the thread
// alive so that the leak check scans it. With the test build's sanitizer defaults the
// check survives. With the argument "leak" 77 bytes are lost as well, which the check
// must still report. Exit 3: the block could not be placed, so nothing was shown.

#include <dlfcn.h>
#include <pthread.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using TouchFn = char* (*)();
TouchFn touch = nullptr;
std::array<void*, 400000> kept{}; // reachable: not leaks
std::atomic<std::uintptr_t> blockAddress{0};
void* volatile lost = nullptr;

void* Worker(void*) {
    // Chunks of the block's size class come from this thread's allocator cache one after
    // another; fill it until the next chunk starts 16 bytes into a page.
    constexpr std::size_t kSize = 32;
    auto* first = static_cast<char*>(std::malloc(kSize));
    auto* second = static_cast<char*>(std::malloc(kSize));
    kept[0] = first;
    kept[1] = second;
    const auto stride = static_cast<std::uintptr_t>(second - first);
    for (std::size_t i = 2; i < kept.size(); ++i) {
        auto* chunk = static_cast<char*>(std::malloc(kSize));
        kept[i] = chunk;
        if ((reinterpret_cast<std::uintptr_t>(chunk) + stride) % 4096 == 16) {
            break;
        }
    }
    blockAddress = reinterpret_cast<std::uintptr_t>(touch());
    pause();
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: dtls_leak_check <library with TLS> [leak]\n");
        return 2;
    }
    void* library = dlopen(argv[1], RTLD_NOW);
    touch =
        library != nullptr ? reinterpret_cast<TouchFn>(dlsym(library, "TouchTlsBlock")) : nullptr;
    if (touch == nullptr) {
        std::fprintf(stderr, "cannot load %s\n", argv[1]);
        return 2;
    }
    pthread_t thread;
    pthread_create(&thread, nullptr, Worker, nullptr);
    while (blockAddress == 0) {
        usleep(1000);
    }
    const unsigned offset = static_cast<unsigned>(blockAddress % 4096);
    std::printf("dynamic TLS block 0x%jx, %u bytes into its page\n",
                static_cast<std::uintmax_t>(blockAddress.load()), offset);
    if (offset != 16) {
        return 3;
    }
    if (argc > 2 && std::strcmp(argv[2], "leak") == 0) {
        lost = std::malloc(77);
        lost = nullptr;
    }
    std::fflush(stdout);
    std::exit(0); // the leak check runs now, with the thread alive
}
