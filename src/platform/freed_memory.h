#pragma once
// Giving memory that the program freed back to the system.

namespace platform {

// After a large piece of work that ended (a surface at a fine detail that was cancelled
// or refused), the allocator may keep the pages it freed for reuse; this hands the free
// ones back, so the process is as small as before the work began.
void ReturnFreedMemory();

} // namespace platform
