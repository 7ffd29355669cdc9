/*
 * Settles the thread count anew at each call: a process-wide atomic holds the override, and while
 * it is 0 the default applies.
 */
#include "core/model/polygonizer_threads.h"

#include "core/g3d/band_workers.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

namespace {

constexpr int kMostThreads = 256;

std::atomic<int> chosenThreads{0};

// PEBBLE_POLYGONIZER_THREADS, or 0 when it is not set or not a number from 1 to 256.
int EnvironmentThreads() {
    const char* text = std::getenv("PEBBLE_POLYGONIZER_THREADS");
    if (text == nullptr || *text == '\0') {
        return 0;
    }
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // Trailing text such as "8x" leaves end short of the terminator and gives 0; an overflowing
    // number comes back as a limit of long and fails the range test.
    return *end == '\0' && value >= 1 && value <= kMostThreads ? static_cast<int>(value) : 0;
}

} // namespace

int PolygonizerThreads() {
    const int chosen = chosenThreads.load(std::memory_order_relaxed);
    if (chosen > 0) {
        return chosen;
    }
    static const int fromEnvironment = EnvironmentThreads();
    return fromEnvironment > 0 ? fromEnvironment : std::min(r3d::ProcessorsAllowed(), kMostThreads);
}

void SetPolygonizerThreads(int threads) {
    // A negative count becomes 0 and so clears the override; 1000 becomes 256.
    chosenThreads.store(std::clamp(threads, 0, kMostThreads), std::memory_order_relaxed);
}
