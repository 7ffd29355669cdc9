/*
 * Turns a 24-bit colour into hex text and back, four bits per digit with the highest first.
 */
#include "core/model/colour_text.h"

std::string FormatColour(std::uint32_t colour) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text = "#";
    // Bits above the low 24 are dropped, so the text has seven characters whatever the input.
    for (int shift = 20; shift >= 0; shift -= 4) {
        text += kDigits[(colour >> shift) & 0xF];
    }
    return text;
}

bool ParseColour(std::string_view text, std::uint32_t& out) {
    if (text.size() != 7 || text[0] != '#') {
        return false;
    }
    std::uint32_t value = 0;
    for (char c : text.substr(1)) {
        int digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            return false;
        }
        // Six digits fill 24 bits, so nothing overflows.
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    out = value;
    return true;
}
