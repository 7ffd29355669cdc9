#pragma once
// Numbers in our text files. A float is written in the shortest form that reads back to
// the same bits (std::to_chars), and read with std::from_chars, so neither depends on the
// C locale. Infinities and NaN are written "inf", "-inf", "nan" and read back as such; a
// NaN's payload is not kept.

#include <string>
#include <string_view>
#include <vector>

void AppendFloat(std::string& out, float value);
// The whole text must be one number; out is untouched on failure.
bool ParseFloat(std::string_view text, float& out);
bool ParseDouble(std::string_view text, double& out);
bool ParseInt(std::string_view text, long long& out);

// Numbers as the dialogs, the object list and the tool show and read them, always in the
// C conventions (a point for the decimals), whatever locale the desktop sets.
// FormatFixed is printf's "%*.*f": `precision` decimals, padded with spaces on the left
// to `width` characters. FormatGeneral is printf's "%.*g".
std::string FormatFixed(double value, int precision, int width = 0);
std::string FormatGeneral(double value, int precision);
// atof's reading: leading blanks are skipped, then the longest start of the rest that is
// a number is read ("1.5abc" is 1.5; "abc" is 0). A number too large for a double is an
// infinity, one too small is 0, as atof gives them.
double ReadLeadingNumber(std::string_view text);
// A number box's text as people type it: where the text has no point, its first comma
// stands for one ("0,2" as a comma-decimal desktop writes it); any other text is unchanged.
std::string WithDecimalPoint(std::string_view text);
// ReadLeadingNumber of WithDecimalPoint: "0,2" is 0.2, "1.5abc" is 1.5, "1.5,3" is 1.5.
double ReadTypedNumber(std::string_view text);

// Splits at spaces, tabs and carriage returns.
std::vector<std::string_view> SplitWords(std::string_view line);
// Without leading and trailing spaces, tabs and carriage returns.
std::string_view Trim(std::string_view text);
