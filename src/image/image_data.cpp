/*
 * Releases display first, then frees the dib block by its recorded size.
 */
#include "image/image_data.h"

#include "image/image_memory.h"

ImageData::~ImageData() {
    display.reset();
    img::FreeBlock(dib, dibSize);
}
