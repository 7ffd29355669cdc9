#include "platform/freed_memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void ReturnFreedMemory() {
#if defined(__GLIBC__)
    // glibc returns the top of its heap on its own, but not free blocks below blocks in
    // use, and raises its own threshold for mapping blocks after a large one is freed.
    malloc_trim(0);
#endif
}

} // namespace platform
