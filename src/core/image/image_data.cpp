/*
 * Drops the display cache before freeing the bitmap it was built from.
 */
#include "core/image/image_data.h"

#include "core/image/image_memory.h"

ImageData::~ImageData() {
    display.reset();
    img::FreeBlock(dib, dibSize);
}
