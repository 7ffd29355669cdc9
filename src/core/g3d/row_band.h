#pragma once
// The rows of samples the calling thread may draw into. A large frame is drawn by several
// threads at once, each over every queued triangle but only within its own band of rows,
// so that no two threads write the same sample and the order of writes to each sample is
// the order of the triangles. Each row's values are still stepped from the triangle's own
// first row, so a sample gets the same bits whichever band draws it.

#include <cstdint>
#include <limits>

namespace r3d {

struct RowBand {
    std::int64_t top = 0;
    std::int64_t bottom = std::numeric_limits<std::int64_t>::max();
};

// The whole buffer unless a band worker set its own.
inline thread_local RowBand currentRowBand;

} // namespace r3d
