/*
 * Converts file bytes to text with '\n' line ends and back, carrying what the text alone cannot
 * show in a TextFormat. DecodeText settles the encoding first, from a byte-order mark or by trying
 * UTF-8, then counts line endings on the raw bytes and only then unifies them. EncodeText runs the
 * other way: endings, then mark, then encoded text.
 */
#include "platform/text_format.h"

#include <QStringConverter>

namespace platform {

namespace {

constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";
constexpr char kUtf16LeBom[] = "\xFF\xFE";
constexpr char kUtf16BeBom[] = "\xFE\xFF";

// Ties go to CrLf first and then to Lf: one "\r\n" and one "\n" give CrLf, while no ending at all
// gives Lf. Reading whole units matters for UTF-16: U+010A is stored little-endian as 0A 01, and a
// bytewise count would take its first byte for a line feed.
LineEnding MostFrequentEnding(const QByteArray& bytes, int unitSize, bool bigEndian) {
    // Counted on code units, so that UTF-16 text is read the same way as 8-bit text.
    qsizetype lf = 0;
    qsizetype crLf = 0;
    qsizetype cr = 0;
    // Rounds down, so an odd last byte in UTF-16 data is not read.
    const qsizetype units = bytes.size() / unitSize;
    auto unit = [&](qsizetype i) -> unsigned {
        if (unitSize == 1) {
            return static_cast<unsigned char>(bytes[i]);
        }
        const auto first = static_cast<unsigned char>(bytes[2 * i]);
        const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
        return bigEndian ? (first << 8 | second) : (second << 8 | first);
    };
    for (qsizetype i = 0; i < units; ++i) {
        const unsigned c = unit(i);
        if (c == '\r') {
            if (i + 1 < units && unit(i + 1) == '\n') {
                ++crLf;
                // Steps over the '\n' of the pair, which would otherwise be counted again as an
                // Lf.
                ++i;
            } else {
                ++cr;
            }
        } else if (c == '\n') {
            ++lf;
        }
    }
    if (crLf >= lf && crLf >= cr && crLf > 0) {
        return LineEnding::CrLf;
    }
    return cr > lf ? LineEnding::Cr : LineEnding::Lf;
}

QString Decode(QStringConverter::Encoding encoding, QByteArrayView bytes, bool* failed) {
    // Stateless makes a sequence cut off at the end of the bytes an error instead of being held
    // back for a next call.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    // decode does its work on conversion to QString, so hasError has a meaning only after this
    // line.
    QString text = decoder.decode(bytes);
    if (failed != nullptr) {
        *failed = decoder.hasError();
    }
    return text;
}

// Every ending becomes '\n'.
QString UnifyLineEndings(QString text) {
    if (text.contains(QLatin1Char('\r'))) {
        // Pairs go first; replacing single '\r' first would turn "\r\n" into two line ends.
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    }
    return text;
}

// Tests UTF-16 units, so a character stored as a surrogate pair is refused too, both halves being
// above 0xFF.
bool FitsLatin1(const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() > 0xFF) {
            return false;
        }
    }
    return true;
}

} // namespace

DecodedText DecodeText(const QByteArray& bytes) {
    DecodedText result;
    TextFormat& format = result.format;
    QByteArrayView body(bytes);
    int unitSize = 1;
    bool bigEndian = false;
    if (bytes.startsWith(kUtf8Bom)) {
        format.byteOrderMark = true;
        body = body.sliced(3);
    } else if (bytes.startsWith(kUtf16LeBom) || bytes.startsWith(kUtf16BeBom)) {
        format.byteOrderMark = true;
        bigEndian = bytes.startsWith(kUtf16BeBom);
        format.encoding = bigEndian ? TextEncoding::Utf16Be : TextEncoding::Utf16Le;
        body = body.sliced(2);
        unitSize = 2;
    }
    switch (format.encoding) {
    case TextEncoding::Utf16Le:
        result.text = Decode(QStringConverter::Utf16LE, body, nullptr);
        break;
    case TextEncoding::Utf16Be:
        result.text = Decode(QStringConverter::Utf16BE, body, nullptr);
        break;
    default: {
        bool failed = false;
        result.text = Decode(QStringConverter::Utf8, body, &failed);
        // A lone byte E9, for example, is not valid UTF-8 and is read again as Latin-1 "é". With a
        // byte-order mark the encoding stands even if some bytes are invalid.
        if (failed && !format.byteOrderMark) {
            format.encoding = TextEncoding::Latin1;
            result.text = QString::fromLatin1(body);
        }
        break;
    }
    }
    format.lineEnding = MostFrequentEnding(body.toByteArray(), unitSize, bigEndian);
    result.text = UnifyLineEndings(std::move(result.text));
    return result;
}

QByteArray EncodeText(const QString& text, const TextFormat& format) {
    QString withEndings = text;
    if (format.lineEnding == LineEnding::CrLf) {
        // Relies on text holding no '\r': "a\nb" becomes "a\r\nb", but an existing "\r\n" would
        // become "\r\r\n".
        withEndings.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    } else if (format.lineEnding == LineEnding::Cr) {
        withEndings.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    }
    QByteArray bytes;
    switch (format.encoding) {
    case TextEncoding::Utf8:
        if (format.byteOrderMark) {
            bytes = kUtf8Bom;
        }
        bytes += withEndings.toUtf8();
        break;
    case TextEncoding::Utf16Le:
    case TextEncoding::Utf16Be: {
        const bool bigEndian = format.encoding == TextEncoding::Utf16Be;
        // Made without the WriteBom flag, the encoder adds no mark itself, so the mark is put in
        // front by hand when the format asks for it.
        QStringEncoder encoder(bigEndian ? QStringConverter::Utf16BE : QStringConverter::Utf16LE);
        if (format.byteOrderMark) {
            bytes = bigEndian ? QByteArray(kUtf16BeBom, 2) : QByteArray(kUtf16LeBom, 2);
        }
        bytes += QByteArray(encoder.encode(withEndings));
        break;
    }
    case TextEncoding::Latin1:
        // A character typed that one byte cannot hold would be lost as '?': such a text
        // is written as UTF-8 instead, which the next load recognises.
        if (FitsLatin1(withEndings)) {
            bytes = withEndings.toLatin1();
        } else {
            bytes = withEndings.toUtf8();
        }
        break;
    }
    return bytes;
}

} // namespace platform
