#include "core/image/image.h"

#include "core/image/dib_format.h"

#include <new>

Image::Image() : data(new ImageData) {}

Image::~Image() {
    ReleaseData();
}

int Image::Read(const std::string&) {
    return 0;
}
int Image::Write(const std::string&) {
    return 0;
}
int Image::ReadStream(std::istream&) {
    return 0;
}

void Image::ShareData(Image& other) {
    if (other.data == data) {
        return;
    }
    ++other.data->refCount;
    ReleaseData();
    data = other.data;
}

void Image::ReleaseData() {
    if (data != nullptr && --data->refCount == 0) {
        delete data;
    }
    data = nullptr;
}

void Image::ResetData() {
    if (data != nullptr && data->dib == nullptr) {
        return;
    }
    ReleaseData();
    data = new ImageData;
}

void Image::Adopt(img::Buffer block, std::uint32_t rowBytes) {
    // A record that other images share stays theirs, even while it is empty.
    if (data->dib != nullptr || data->refCount > 1) {
        ReleaseData();
        data = new ImageData;
    }
    data->dibSize = block.size();
    data->dib = block.Release();
    data->rowBytes = rowBytes;
}

std::uint16_t Image::Width() const {
    if (data->dib == nullptr) {
        return data->width;
    }
    return static_cast<std::uint16_t>(img::GetU32(data->dib + 4));
}

std::uint16_t Image::Height() const {
    if (data->dib == nullptr) {
        return data->height;
    }
    return static_cast<std::uint16_t>(img::GetU32(data->dib + 8));
}

std::uint32_t Image::ColorCount() const {
    if (data->dib == nullptr) {
        return 0;
    }
    return img::DibColorCount(data->dib);
}
