/*
 * Text is pulled on demand, a word request fetching another line only once the current one is used
 * up, while binary reads move their cursor only on success. Lines are views into the caller's
 * text, which must outlive them.
 */
#include "core/model/mesh_source.h"

#include "core/model/float_text.h"

#include <cstring>
#include <istream>
#include <iterator>

bool ReadWholeStream(std::istream& in, std::string& bytes) {
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool TextLines::Next(std::string_view& line) {
    // A final newline starts no extra line: "a\n" gives one line, "a\n\nb" three, the middle one
    // empty.
    if (at >= text.size()) {
        return false;
    }
    lineStart = at;
    const std::size_t end = text.find('\n', at);
    const std::size_t stop = end == std::string_view::npos ? text.size() : end;
    line = text.substr(at, stop - at);
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    at = end == std::string_view::npos ? text.size() : end + 1;
    ++number;
    return true;
}

bool ByteCursor::Skip(std::size_t count) {
    // Comparing with what is left, not at + count, keeps a huge count from wrapping round.
    if (count > Left()) {
        return false;
    }
    at += count;
    return true;
}

bool ByteCursor::Unsigned(int size, std::uint64_t& value) {
    if (static_cast<std::size_t>(size) > Left()) {
        return false;
    }
    std::uint64_t v = 0;
    for (int n = 0; n < size; ++n) {
        // Most significant byte first: little-endian 01 02 takes index 1, then 0, giving 0x0201 =
        // 513.
        const int index = bigEndian ? n : size - 1 - n;
        v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(index)]);
    }
    at += static_cast<std::size_t>(size);
    value = v;
    return true;
}

bool ByteCursor::F32(float& value) {
    std::uint64_t bits = 0;
    if (!Unsigned(4, bits)) {
        return false;
    }
    // Narrowed first, so the copy takes the low four bytes whatever the host's byte order.
    const std::uint32_t word = static_cast<std::uint32_t>(bits);
    std::memcpy(&value, &word, sizeof value);
    return true;
}

bool ByteCursor::F64(double& value) {
    std::uint64_t bits = 0;
    if (!Unsigned(8, bits)) {
        return false;
    }
    std::memcpy(&value, &bits, sizeof value);
    return true;
}

bool TextWords::Next(std::string_view& word) {
    // Loops because a line may yield no words.
    while (at >= words.size()) {
        std::string_view line;
        if (!lines.Next(line)) {
            return false;
        }
        words = SplitWords(line);
        at = 0;
    }
    word = words[at++];
    return true;
}
