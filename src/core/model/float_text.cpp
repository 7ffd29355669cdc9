/*
 * Reads and writes numbers as text through from_chars and to_chars, which ignore the locale, and
 * cuts lines into words. The strict readers accept a text only when the whole of it is one number;
 * the lenient ones take the number at the front and give 0 when there is none. Words and trimmed
 * text are views into the caller's characters, so they last only as long as those do.
 */
#include "core/model/float_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <system_error>

namespace {

// The carriage return counts as blank, so a line split at its newline also loses the other half of
// a CRLF ending.
constexpr std::string_view kBlank = " \t\r";

// from_chars does not take a leading '+'; some writers put one before exponents only,
// which it does read, and a few before the number, which we accept too.
std::string_view WithoutPlus(std::string_view text) {
    // A lone plus is kept, and from_chars then refuses it.
    if (text.size() > 1 && text.front() == '+') {
        text.remove_prefix(1);
    }
    return text;
}

template <typename T> bool ParseWhole(std::string_view text, T& out) {
    text = WithoutPlus(text);
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Stopping before the end means something follows the number, so "12abc" and "12 " are
    // refused; out is written only on success.
    if (ec != std::errc() || ptr != end || text.empty()) {
        return false;
    }
    out = value;
    return true;
}

} // namespace

void AppendFloat(std::string& out, float value) {
    char buffer[32];
    // Without a precision, to_chars gives the shortest text that reads back as the same float:
    // 0.1f becomes "0.1".
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) {
        out += "nan";
        return;
    }
    out.append(buffer, ptr);
}

// from_chars also reads "inf" and "nan", so true does not mean the value is finite.
bool ParseFloat(std::string_view text, float& out) {
    return ParseWhole(text, out);
}

bool ParseDouble(std::string_view text, double& out) {
    return ParseWhole(text, out);
}

// Reading stops at a point or an exponent, so "1.5" and "1e3" are refused, as is a number too
// large for the type.
bool ParseInt(std::string_view text, long long& out) {
    return ParseWhole(text, out);
}

std::string FormatFixed(double value, int precision, int width) {
    // Room for the largest double written out in full with its decimals.
    char buffer[330 + 64];
    // The limit keeps the longest text inside the buffer: a sign, 309 digits, a point and 60
    // decimals make 371 of 394 characters.
    precision = precision < 0 ? 0 : precision > 60 ? 60 : precision;
    auto [ptr, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
    std::string text = ec == std::errc() ? std::string(buffer, ptr) : std::string("nan");
    if (width > 0 && text.size() < static_cast<std::size_t>(width)) {
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    }
    return text;
}

std::string FormatGeneral(double value, int precision) {
    char buffer[64];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                   std::chars_format::general, precision < 1 ? 1 : precision);
    return ec == std::errc() ? std::string(buffer, ptr) : std::string("nan");
}

namespace {

// Whether a decimal number that from_chars found out of range is too large (true) or too
// small: the place of its first significant digit, moved by its exponent.
bool TooLarge(std::string_view number) {
    // The power of ten just above the first significant digit: 3 for 123, 0 for 0.5, -2 for 0.005.
    // With the exponent added, 1e400 gives 401 (too large) and 1e-400 gives -399 (too small).
    long long place = 0;
    bool significant = false;
    bool point = false;
    std::size_t at = 0;
    for (; at < number.size() && number[at] != 'e' && number[at] != 'E'; ++at) {
        const char c = number[at];
        if (c == '.') {
            point = true;
        } else if (!significant && c == '0') {
            place -= point ? 1 : 0;
        } else if (!significant) {
            significant = true;
            place += point ? 0 : 1;
        } else if (!point) {
            ++place;
        }
    }
    long long exponent = 0;
    if (at + 1 < number.size()) {
        std::string_view digits = number.substr(at + 1);
        const bool negative = digits.front() == '-';
        if (digits.front() == '-' || digits.front() == '+') {
            digits.remove_prefix(1);
        }
        // An exponent beyond this range decides the question on its own.
        exponent = 100000;
        std::from_chars(digits.data(), digits.data() + std::min<std::size_t>(digits.size(), 6),
                        exponent);
        exponent = negative ? -exponent : exponent;
    }
    return place + exponent > 0;
}

} // namespace

double ReadLeadingNumber(std::string_view text) {
    std::size_t at = text.find_first_not_of(" \t\n\v\f\r");
    if (at == std::string_view::npos) {
        return 0.0;
    }
    text.remove_prefix(at);
    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // The sign is already taken, and from_chars would read a second minus itself, turning "--5"
    // into 5.
    if (text.empty() || text.front() == '+' || text.front() == '-') {
        return 0.0;
    }
    double value = 0.0;
    const char* end = text.data() + text.size();
    std::from_chars_result read{};
    // A digit or point must follow the prefix; otherwise "0xg" is read as decimal and gives its
    // leading 0.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') &&
                     (std::isxdigit(static_cast<unsigned char>(text[2])) || text[2] == '.');
    if (hex) {
        // The hex format expects no prefix, so reading starts after it.
        read = std::from_chars(text.data() + 2, end, value, std::chars_format::hex);
    } else {
        read = std::from_chars(text.data(), end, value, std::chars_format::general);
    }
    // from_chars leaves value alone when the number is out of range but still moves ptr past it,
    // so the text up to ptr is what TooLarge judges.
    if (read.ec == std::errc::result_out_of_range) {
        const bool large =
            hex || TooLarge(text.substr(0, static_cast<std::size_t>(read.ptr - text.data())));
        value = large ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (read.ec != std::errc()) {
        return 0.0;
    }
    return negative ? -value : value;
}

std::string WithDecimalPoint(std::string_view text) {
    std::string typed(text);
    const std::size_t comma = typed.find(',');
    // Only the first comma changes, and only without a point: "1,5" becomes "1.5", while "1,234.5"
    // stays and reads as 1.
    if (comma != std::string::npos && typed.find('.') == std::string::npos) {
        typed[comma] = '.';
    }
    return typed;
}

double ReadTypedNumber(std::string_view text) {
    return ReadLeadingNumber(WithDecimalPoint(text));
}

std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (true) {
        // Skipping a whole run of blanks means no empty words; a blank line gives an empty list.
        at = line.find_first_not_of(kBlank, at);
        if (at == std::string_view::npos) {
            return words;
        }
        std::size_t end = line.find_first_of(kBlank, at);
        if (end == std::string_view::npos) {
            end = line.size();
        }
        words.push_back(line.substr(at, end - at));
        at = end;
    }
}

std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlank);
    if (first == std::string_view::npos) {
        return {};
    }
    // A character that is not blank was found above, so this search succeeds too.
    const std::size_t last = text.find_last_not_of(kBlank);
    return text.substr(first, last - first + 1);
}
