#include "model_options.h"

#include "core/model/float_text.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace tool {

std::unique_ptr<LBlob> ModelOptions::BuildBlob(bool defaultWithoutFields) const {
    const bool useDefault = defaultBlob || (defaultWithoutFields && fields.empty());
    std::unique_ptr<LBlob> blob =
        useDefault ? MakeDefaultBlob() : std::make_unique<LBlob>(threshold);
    blob->threshold = threshold;
    for (const std::vector<float>& f : fields) {
        blob->AddField(f[0], f[1], f[2], f[3], f[4], f[5], f[6]);
    }
    blob->SetParameters(tetra ? 1 : 0, cell, bounds, start[0], start[1], start[2]);
    return blob;
}

bool ParseFloat(const std::string& text, float& value) {
    if (text.empty()) {
        return false;
    }
    // The whole text, in the C conventions whatever the locale; out of range is refused.
    float parsed = 0.0f;
    if (!::ParseFloat(std::string_view(text), parsed) || !std::isfinite(parsed)) {
        return false;
    }
    value = parsed;
    return true;
}

bool ParseFloats(const std::string& text, std::size_t count, std::vector<float>& values) {
    values.clear();
    std::size_t from = 0;
    for (;;) {
        const std::size_t comma = text.find(',', from);
        float value;
        if (!ParseFloat(text.substr(from, comma - from), value)) {
            return false;
        }
        values.push_back(value);
        if (comma == std::string::npos) {
            break;
        }
        from = comma + 1;
    }
    return values.size() == count;
}

bool ParseInt(const std::string& text, long low, long high, int& value) {
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE || parsed < low || parsed > high) {
        return false;
    }
    value = static_cast<int>(parsed);
    return true;
}

bool ParseModelFlag(const std::string& arg, ModelOptions& options) {
    if (arg == "--default-blob") {
        options.defaultBlob = true;
        return true;
    }
    if (arg == "--tetra") {
        options.tetra = true;
        return true;
    }
    return false;
}

bool IsModelValueOption(const std::string& arg) {
    return arg == "--field" || arg == "--threshold" || arg == "--cell" || arg == "--bounds" ||
           arg == "--start";
}

bool ParseModelValue(const std::string& arg, const std::string& value, ModelOptions& options) {
    std::vector<float> numbers;
    if (arg == "--field") {
        const bool good = ParseFloats(value, 7, numbers);
        options.fields.push_back(numbers);
        return good;
    }
    if (arg == "--threshold") {
        return ParseFloat(value, options.threshold);
    }
    if (arg == "--cell") {
        return ParseFloat(value, options.cell);
    }
    if (arg == "--bounds") {
        return ParseInt(value, 0, 1000000, options.bounds);
    }
    const bool good = ParseFloats(value, 3, numbers);
    for (std::size_t a = 0; good && a < 3; ++a) {
        options.start[a] = numbers[a];
    }
    return good;
}

} // namespace tool
