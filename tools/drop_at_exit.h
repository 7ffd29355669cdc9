#pragma once
// A verb's large structures (a tessellated model, its mesh parts) are dropped just before
// the process ends. Freeing them would walk and unmap them piece by piece only for the
// system to take back the whole address space a moment later, so they are left to it.
// Under the address sanitizer they are freed as usual: its leak check then still holds
// every other allocation to account.

#include <memory>

namespace tool {

template <typename T> void DropAtExit(std::unique_ptr<T> owned) {
#if defined(__SANITIZE_ADDRESS__)
    owned.reset();
#else
    [[maybe_unused]] T* const leftToTheSystem = owned.release();
#endif
}

} // namespace tool
