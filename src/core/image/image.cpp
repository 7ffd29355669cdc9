/*
 * Images hold a counted ImageData record between them: ShareData adds a holder, ReleaseData drops
 * one, and ResetData and Adopt switch to a new record where needed so that a read leaves other
 * holders' pictures alone. The size queries trust the bitmap header once there is a bitmap. The
 * count is a plain integer, so images that share a record need outside locking across threads.
 */
#include "core/image/image.h"

#include "core/image/dib_format.h"

#include "core/image/reader_entry.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <system_error>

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
    // other must hold a record: after a bare ReleaseData its data is null.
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
    // An empty record is kept even when shared; Adopt parts the sharers later.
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
    // The size is read first, because Release sets the buffer's length to zero.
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

namespace img {

std::string FileOpenProblem(const std::string& fileName, const std::ifstream& file) {
    const int openError = errno; // what the failed open left, before anything else runs
    std::error_code error;
    const auto status = std::filesystem::status(fileName, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        return "the file does not exist";
    }
    // Tested before is_open, since on some platforms opening a folder for reading succeeds.
    if (status.type() == std::filesystem::file_type::directory) {
        return "it is a folder, not a file";
    }
    if (!file.is_open() || error) {
        // If errno was left at 0, EACCES stands in so that the message does not report success.
        return std::string("the file cannot be read: ") +
               std::strerror(openError != 0 ? openError : EACCES);
    }
    return {};
}

} // namespace img
