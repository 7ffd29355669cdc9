#pragma once
// The random numbers of the polygonizer's start search: the additive feedback generator
// r[n] = r[n-3] + r[n-31] (mod 2^32) behind the GNU C library's rand(), seeded with 1, so
// that a search finds the start point it always found there. Held as a value rather than
// in the C library, so that a search can draw numbers ahead and take back those it did
// not use.

#include <cstdint>

class SearchRandom {
public:
    SearchRandom() {
        // The seed spread by the multiplicative generator 16807 x mod (2^31 - 1).
        state[0] = 1;
        for (int n = 1; n < kDegree; ++n) {
            state[n] = static_cast<std::uint32_t>(
                (16807 * static_cast<std::int64_t>(state[n - 1])) % 2147483647);
        }
        for (int n = 0; n < 10 * kDegree; ++n) {
            Next();
        }
    }

    // 0 to 2^31 - 1, as rand() gives them.
    int Next() {
        state[front] += state[rear];
        const int value = static_cast<int>(state[front] >> 1);
        front = front + 1 == kDegree ? 0 : front + 1;
        rear = rear + 1 == kDegree ? 0 : rear + 1;
        return value;
    }

private:
    static constexpr int kDegree = 31;
    std::uint32_t state[kDegree];
    int front = 3; // the separation of the two taps
    int rear = 0;
};
