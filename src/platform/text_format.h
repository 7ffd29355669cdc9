#pragma once
// How a text file's bytes become editable text and back. Loading notes the encoding, a
// byte-order mark and the line endings; saving writes them again, so a file read and
// written unchanged keeps its bytes. Editable text always separates lines with '\n'.

#include <QByteArray>
#include <QString>

namespace platform {

enum class TextEncoding { Utf8, Utf16Le, Utf16Be, Latin1 };
enum class LineEnding { Lf, CrLf, Cr };

struct TextFormat {
    TextEncoding encoding = TextEncoding::Utf8;
    bool byteOrderMark = false;
    // The most frequent ending in the file; a file with mixed endings is written with
    // this one once it has been edited.
    LineEnding lineEnding = LineEnding::Lf;
};

struct DecodedText {
    QString text;
    TextFormat format;
};

// Bytes with a byte-order mark are UTF-8 or UTF-16 as it says; otherwise valid UTF-8 is
// UTF-8, and anything else is taken one byte per character (Latin-1), which gives every
// byte back on writing.
DecodedText DecodeText(const QByteArray& bytes);
// text (lines separated by '\n') as bytes in format.
QByteArray EncodeText(const QString& text, const TextFormat& format);

} // namespace platform
