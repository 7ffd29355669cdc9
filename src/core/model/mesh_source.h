#pragma once
// What the OBJ, STL and PLY readers share: the file's bytes in memory (a reader's storage
// then stays within a small multiple of the file's size, whatever counts the file claims),
// its lines numbered as an editor numbers them, and bounds-checked binary reads that
// know their byte offset.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

// False when the stream could not be read to its end.
bool ReadWholeStream(std::istream& in, std::string& bytes);

// Lines ending in "\n", "\r\n" or the end of the text; the line terminator is not part of
// the line.
class TextLines {
public:
    // Lines from byte from on, the first of them numbered linesBefore + 1.
    explicit TextLines(std::string_view text, std::size_t from = 0, long long linesBefore = 0)
        : text(text), at(from), lineStart(from), number(linesBefore) {}
    bool Next(std::string_view& line);
    long long Number() const { return number; }         // of the line Next gave last
    std::size_t Offset() const { return at; }           // of the byte after that line's end
    std::size_t LineStart() const { return lineStart; } // of that line's first byte

private:
    std::string_view text;
    std::size_t at;
    std::size_t lineStart;
    long long number;
};

// The blank-separated words of TextLines, one at a time, each with its line.
class TextWords {
public:
    explicit TextWords(std::string_view text, std::size_t from = 0, long long linesBefore = 0)
        : lines(text, from, linesBefore) {}
    // False at the end of the text.
    bool Next(std::string_view& word);
    // The rest of the current line is passed by.
    void SkipLine() { at = words.size(); }
    long long Line() const { return lines.Number(); }           // of the word Next gave last
    std::size_t LineStart() const { return lines.LineStart(); } // of that word's line

private:
    TextLines lines;
    std::vector<std::string_view> words;
    std::size_t at = 0;
};

// Reads fixed-size little- or big-endian values; every read is refused (false, value
// untouched) when it would pass the end.
class ByteCursor {
public:
    ByteCursor(std::string_view bytes, std::size_t from, bool bigEndian)
        : bytes(bytes), at(from), bigEndian(bigEndian) {}
    std::size_t Offset() const { return at; }
    std::size_t Left() const { return bytes.size() - at; }
    bool Skip(std::size_t count);
    // An unsigned value of size 1, 2, 4 or 8 bytes.
    bool Unsigned(int size, std::uint64_t& value);
    bool F32(float& value);
    bool F64(double& value);

private:
    std::string_view bytes;
    std::size_t at;
    bool bigEndian;
};
