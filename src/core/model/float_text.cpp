#include "core/model/float_text.h"

#include <charconv>
#include <system_error>

namespace {

constexpr std::string_view kBlank = " \t\r";

// from_chars does not take a leading '+'; some writers put one before exponents only,
// which it does read, and a few before the number, which we accept too.
std::string_view WithoutPlus(std::string_view text) {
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
    if (ec != std::errc() || ptr != end || text.empty()) {
        return false;
    }
    out = value;
    return true;
}

} // namespace

void AppendFloat(std::string& out, float value) {
    char buffer[32];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) {
        out += "nan";
        return;
    }
    out.append(buffer, ptr);
}

bool ParseFloat(std::string_view text, float& out) {
    return ParseWhole(text, out);
}

bool ParseDouble(std::string_view text, double& out) {
    return ParseWhole(text, out);
}

bool ParseInt(std::string_view text, long long& out) {
    return ParseWhole(text, out);
}

std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (true) {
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
    const std::size_t last = text.find_last_not_of(kBlank);
    return text.substr(first, last - first + 1);
}
