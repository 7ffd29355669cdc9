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

// Splits at spaces, tabs and carriage returns.
std::vector<std::string_view> SplitWords(std::string_view line);
// Without leading and trailing spaces, tabs and carriage returns.
std::string_view Trim(std::string_view text);
