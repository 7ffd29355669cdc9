/*
 * Serves reads from a window of loaded bytes, with windowPos + offset as the current position. For
 * a memory source the window is the whole block and there is nothing to load; for a stream, Fill
 * seeks to the current position and loads the next part into storage. The 16- and 32-bit reads go
 * through ReadBytes, which copies from the window or, when the bytes run past its end, falls back
 * on Peek and ReadUpTo. Seek changes only the reader's own fields, so the stream is not touched
 * until the next load.
 */
#include "core/image/byte_reader.h"

#include <algorithm>
#include <cstring>

namespace img {

namespace {
constexpr std::size_t kWindowBytes = 64 * 1024;
// After a jump, a reader often wants only a few bytes there (a table entry, a header), so
// the first load is small; reading on from there loads whole windows.
constexpr std::size_t kJumpWindowBytes = 4 * 1024;
} // namespace

// Null data counts as an empty source whatever size says. The members are initialised in
// declaration order, so this->size is already set when windowLength copies it.
ByteReader::ByteReader(const std::uint8_t* data, std::size_t size)
    : size(data != nullptr ? size : 0), window(data), windowLength(this->size) {}

ByteReader::ByteReader(std::istream& in) {
    if (!in) {
        failed = true;
        return;
    }
    std::streampos start = in.tellg();
    // The length is measured by going to the end. The stream is not moved back, because each load
    // seeks for itself.
    in.seekg(0, std::ios::end);
    std::streampos end = in.tellg();
    if (!in || start < 0 || end < start) {
        in.clear();
        failed = true;
        return;
    }
    stream = &in;
    streamBase = static_cast<std::uint64_t>(start);
    size = static_cast<std::uint64_t>(end - start);
    storage = Buffer::Uninitialised(kWindowBytes);
    if (!storage) {
        failed = true;
        // With no stream and a size of 0, later reads find an empty source instead of using the
        // missing storage.
        size = 0;
        stream = nullptr;
    }
}

bool ByteReader::Fill() {
    if (stream == nullptr) {
        return false;
    }
    std::uint64_t position = Tell();
    if (position >= size) {
        return false;
    }
    // The small window applies to one load only: the flag is cleared here, so sequential reading
    // after a jump goes on with 64 KiB loads.
    const std::size_t windowBytes = jumped ? kJumpWindowBytes : kWindowBytes;
    jumped = false;
    std::size_t want =
        static_cast<std::size_t>(std::min<std::uint64_t>(windowBytes, size - position));
    // An earlier short read leaves the stream's fail bit set, and seekg does nothing while it is
    // set.
    stream->clear();
    stream->seekg(static_cast<std::streamoff>(streamBase + position));
    stream->read(reinterpret_cast<char*>(storage.data()), static_cast<std::streamsize>(want));
    std::size_t got = static_cast<std::size_t>(std::max<std::streamsize>(stream->gcount(), 0));
    if (got < want) {
        // The file is shorter than it was when we measured it: believe the shorter length.
        size = position + got;
    }
    window = storage.data();
    windowPos = position;
    windowLength = got;
    offset = 0;
    return got > 0;
}

int ByteReader::NextSlow() {
    if (!Fill()) {
        return -1;
    }
    return window[offset++];
}

bool ByteReader::Seek(std::uint64_t position) {
    if (position > size) {
        return false;
    }
    // The window's end counts as inside: a window of 100 bytes at 200 accepts 200 to 300, and at
    // 300 the next read simply loads more. A memory window starts at 0 and spans the source, so
    // memory never reaches the other branch.
    if (position >= windowPos && position - windowPos <= windowLength) {
        offset = static_cast<std::size_t>(position - windowPos);
    } else {
        windowPos = position;
        windowLength = 0;
        offset = 0;
        jumped = true;
    }
    return true;
}

bool ByteReader::Skip(std::uint64_t count) {
    if (count > Remaining()) {
        return false;
    }
    return Seek(Tell() + count);
}

// Alternates between emptying the window and loading more until count is met or the source ends.
// With 1000 bytes left in the window, a stream request for 100000 copies those 1000, then reads
// the other 99000 directly, as they are at least one window long.
std::size_t ByteReader::ReadUpTo(std::uint8_t* out, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        if (offset == windowLength) {
            std::size_t left = count - done;
            if (stream != nullptr && left >= kWindowBytes && Tell() < size) {
                // Large reads go straight from the file into the caller's memory.
                std::uint64_t position = Tell();
                std::size_t want =
                    static_cast<std::size_t>(std::min<std::uint64_t>(left, size - position));
                stream->clear();
                stream->seekg(static_cast<std::streamoff>(streamBase + position));
                stream->read(reinterpret_cast<char*>(out + done),
                             static_cast<std::streamsize>(want));
                std::size_t got =
                    static_cast<std::size_t>(std::max<std::streamsize>(stream->gcount(), 0));
                if (got < want) {
                    size = position + got;
                }
                // Leaves an empty window right behind the bytes just read, so Tell stays correct
                // and the next small read loads from there.
                windowPos = position + got;
                windowLength = 0;
                offset = 0;
                done += got;
                if (got < want) {
                    break;
                }
                continue;
            }
            if (!Fill()) {
                break;
            }
        }
        std::size_t take = std::min(count - done, windowLength - offset);
        std::memcpy(out + done, window + offset, take);
        offset += take;
        done += take;
    }
    return done;
}

// Copies bytes that may span several windows and, on success, leaves the position behind them. The
// first test relies on the measured size, so a stream can still come up short; the position then
// goes back to where it started.
bool ByteReader::Peek(std::uint8_t* out, std::size_t count) {
    if (Remaining() < count) {
        return false;
    }
    std::uint64_t start = Tell();
    if (ReadUpTo(out, count) != count) {
        Seek(std::min(start, size));
        return false;
    }
    return true;
}

bool ByteReader::ReadBytes(std::uint8_t* out, std::size_t count) {
    // Before the first load of a stream the window pointer is null, and memcpy must not be given a
    // null pointer even for 0 bytes.
    if (count == 0) {
        return true;
    }
    if (Remaining() < count) {
        return false;
    }
    if (windowLength - offset >= count) {
        std::memcpy(out, window + offset, count);
        offset += count;
        return true;
    }
    return Peek(out, count);
}

bool ByteReader::ReadU8(std::uint8_t& value) {
    int byte = Next();
    if (byte < 0) {
        return false;
    }
    value = static_cast<std::uint8_t>(byte);
    return true;
}

bool ByteReader::ReadU16LE(std::uint16_t& value) {
    std::uint8_t b[2];
    if (!ReadBytes(b, 2)) {
        return false;
    }
    value = static_cast<std::uint16_t>(b[0] | b[1] << 8);
    return true;
}

bool ByteReader::ReadU16BE(std::uint16_t& value) {
    std::uint8_t b[2];
    if (!ReadBytes(b, 2)) {
        return false;
    }
    value = static_cast<std::uint16_t>(b[0] << 8 | b[1]);
    return true;
}

bool ByteReader::ReadU32LE(std::uint32_t& value) {
    std::uint8_t b[4];
    if (!ReadBytes(b, 4)) {
        return false;
    }
    // Each byte is widened before shifting, since a top byte of 0x80 or more shifted by 24 does
    // not fit a signed int. Bytes 78 56 34 12 give 0x12345678.
    value = std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 |
            std::uint32_t{b[3]} << 24;
    return true;
}

bool ByteReader::ReadU32BE(std::uint32_t& value) {
    std::uint8_t b[4];
    if (!ReadBytes(b, 4)) {
        return false;
    }
    value = std::uint32_t{b[0]} << 24 | std::uint32_t{b[1]} << 16 | std::uint32_t{b[2]} << 8 |
            std::uint32_t{b[3]};
    return true;
}

} // namespace img
