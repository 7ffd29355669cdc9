#pragma once
// A bounds-checked reader over a file stream or a block of memory. Every read either gets
// all the bytes it asks for or fails and leaves its output untouched; nothing ever reads
// or seeks past the end of the source.

#include "core/image/image_memory.h"

#include <cstddef>
#include <cstdint>
#include <istream>

namespace img {

class ByteReader {
public:
    // Reads size bytes at data; the memory must outlive the reader.
    ByteReader(const std::uint8_t* data, std::size_t size);
    // Reads the stream from its current position to its end; positions are relative to
    // that start. A stream in a failed state gives an empty source with Failed() set.
    explicit ByteReader(std::istream& stream);

    bool Failed() const { return failed; }
    std::uint64_t Size() const { return size; }
    std::uint64_t Tell() const { return windowPos + offset; }
    std::uint64_t Remaining() const { return size - Tell(); }

    // Moves to an absolute position; refuses a position past the end.
    bool Seek(std::uint64_t position);
    bool Skip(std::uint64_t count);

    bool ReadU8(std::uint8_t& value);
    bool ReadU16LE(std::uint16_t& value);
    bool ReadU16BE(std::uint16_t& value);
    bool ReadU32LE(std::uint32_t& value);
    bool ReadU32BE(std::uint32_t& value);
    bool ReadU16(std::uint16_t& value, bool bigEndian) {
        return bigEndian ? ReadU16BE(value) : ReadU16LE(value);
    }
    bool ReadU32(std::uint32_t& value, bool bigEndian) {
        return bigEndian ? ReadU32BE(value) : ReadU32LE(value);
    }
    bool ReadBytes(std::uint8_t* out, std::size_t count);
    // Copies up to count bytes and returns how many the source still held.
    std::size_t ReadUpTo(std::uint8_t* out, std::size_t count);

    // The bytes from the current position to the end of what is loaded (loading more when
    // none are left); 0 at the end. Consume moves past `count` of them. The decoders' inner
    // loops run over these spans with local pointers.
    std::size_t Contiguous(const std::uint8_t*& bytes) {
        if (offset == windowLength && !Fill()) {
            return 0;
        }
        bytes = window + offset;
        return windowLength - offset;
    }
    void Consume(std::size_t count) { offset += count; }

    // The next byte, or -1 at the end.
    int Next() {
        if (offset < windowLength) {
            return window[offset++];
        }
        return NextSlow();
    }

private:
    int NextSlow();
    bool Fill(); // loads the window at the current position; false at the end
    bool Peek(std::uint8_t* out, std::size_t count);

    std::istream* stream = nullptr;
    std::uint64_t streamBase = 0;
    std::uint64_t size = 0;
    Buffer storage;
    const std::uint8_t* window = nullptr;
    std::size_t windowLength = 0;
    std::uint64_t windowPos = 0;
    std::size_t offset = 0;
    bool failed = false;
    bool jumped = false; // the last Seek left the loaded window
};

} // namespace img
