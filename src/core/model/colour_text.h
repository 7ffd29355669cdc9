#pragma once
// Colours in our text files and on the command line: "#rrggbb", six hex digits in either
// case after a '#', for 0xRRGGBB.

#include <cstdint>
#include <string>
#include <string_view>

std::string FormatColour(std::uint32_t colour); // lower case: "#ff8000"
// The whole text must be a colour; out is untouched on failure.
bool ParseColour(std::string_view text, std::uint32_t& out);
