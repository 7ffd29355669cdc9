#pragma once
// The base of the picture readers: an Image holds a shared, counted ImageData record.

#include "core/image/image_data.h"
#include "core/image/image_memory.h"

#include <cstdint>
#include <istream>
#include <string>
#include <utility>

class Image {
public:
    Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    virtual ~Image();

    // Each returns nonzero on success. The base class reads and writes nothing.
    virtual int Read(const std::string& fileName);
    virtual int Write(const std::string& fileName);
    virtual int ReadStream(std::istream& stream);

    // Takes a share of other's record, letting go of this image's own.
    void ShareData(Image& other);
    // Lets go of the record; the last share destroys it. Leaves data null: callers that
    // keep the image give it a new record.
    void ReleaseData();
    // Takes a fresh empty record if this one holds a picture, so that reading never
    // changes a picture that another image shares.
    void ResetData();

    std::uint16_t Width() const;
    std::uint16_t Height() const;
    std::uint32_t ColorCount() const;

    ImageData* Data() const { return data; }

    // Why the last read failed, in words for a message ("TIFF: LZW compression is not
    // supported"); empty after a success, and when nothing more is known than that the
    // bytes are not a picture this reader takes. Readers and their ways in set it.
    const std::string& Problem() const { return problem; }
    void SetProblem(std::string text) { problem = std::move(text); }

protected:
    // Installs a finished packed bitmap block into the (empty) record.
    void Adopt(img::Buffer block, std::uint32_t rowBytes);

    ImageData* data;
    std::string problem;
};
