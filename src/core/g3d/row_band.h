#pragma once
// The rows of samples the calling thread may draw into. A large frame is drawn by several
// threads at once, each over every queued triangle but only within its own band of rows,
// so that no two threads write the same sample and the order of writes to each sample is
// the order of the triangles. Each row's values are still stepped from the triangle's own
// first row, so a sample gets the same bits whichever band draws it.

#include "fixed_vertex.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace r3d {

struct RowBand {
    std::int64_t top = 0;
    std::int64_t bottom = std::numeric_limits<std::int64_t>::max();
};

// The whole buffer unless a band worker set its own.
inline thread_local RowBand currentRowBand;

// The sample rows whose centres lie between the triangle's top and bottom, as the
// rasterizer finds them (the shift of a negative value rounds down), within a buffer of
// sampleHeight rows; false when there are none and the triangle draws nothing.
inline bool SampleRowsOf(const FixedVertex& v0, const FixedVertex& v1, const FixedVertex& v2,
                         int sampleHeight, int& firstRow, int& lastRow) {
    const std::int32_t minY = std::min({v0.y, v1.y, v2.y});
    const std::int32_t maxY = std::max({v0.y, v1.y, v2.y});
    firstRow = std::max(0, (minY + kSub / 2 - 1) >> kSubBits);
    lastRow = std::min(sampleHeight - 1, (maxY - kSub / 2) >> kSubBits);
    return firstRow <= lastRow;
}

} // namespace r3d
