#pragma once
// The shared record behind every Image: the packed bitmap block and what the display makes
// from it.

#include <cstddef>
#include <cstdint>
#include <memory>

// What the display layer builds from a packed bitmap (palette, device bitmap) and keeps
// for the life of the record. The picture core never looks inside.
class DisplayCache {
public:
    virtual ~DisplayCache() = default;
};

struct ImageData {
    ImageData() = default;
    ImageData(const ImageData&) = delete;
    ImageData& operator=(const ImageData&) = delete;
    ~ImageData();

    // The packed bitmap: a 40-byte info header, the colour table, bottom-up rows. One
    // zero-filled block that stays at this address for the life of the record.
    std::uint8_t* dib = nullptr;
    std::size_t dibSize = 0; // bytes in the block; at least what the header describes
    std::unique_ptr<DisplayCache> display;
    std::uint16_t width = 0;  // used only while dib is null
    std::uint16_t height = 0; // used only while dib is null
    std::uint32_t rowBytes = 0;
    std::int32_t refCount = 1;
};
