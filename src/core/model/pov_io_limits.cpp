/*
 * Builds the text of a POV-Ray I/O restriction file from folder names, and picks the Library_Path
 * values out of INI text. Both work on strings alone and report no errors: a folder that cannot be
 * written as an entry, or a line that does not match, is passed over.
 */
#include "core/model/pov_io_limits.h"

#include "core/model/float_text.h"

#include <algorithm>
#include <cctype>

namespace {

// A name holding both kinds of quote leaves none to wrap it in, and a line break would split the
// entry in two.
bool Expressible(const std::string& folder) {
    const bool both =
        folder.find('"') != std::string::npos && folder.find('\'') != std::string::npos;
    return !folder.empty() && !both && folder.find(';') == std::string::npos &&
           folder.find('\n') == std::string::npos && folder.find('\r') == std::string::npos;
}

// Relies on Expressible having passed: a name with a double quote in it then has no single quote.
std::string Quoted(const std::string& folder) {
    const char quote = folder.find('"') == std::string::npos ? '"' : '\'';
    return quote + folder + quote;
}

bool SameWord(std::string_view a, std::string_view b) {
    // The sizes must match first, because std::equal reads as many characters of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view Unquoted(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

} // namespace

std::string PovRestrictedConf(const std::vector<std::string>& readFolders,
                              const std::string& writeFolder) {
    std::string text = "[File I/O Security]\nrestricted\n"
                       "[Shellout Security]\nforbidden\n"
                       "[Permitted Paths]\n";
    for (const std::string& folder : readFolders) {
        if (Expressible(folder)) {
            text += "read* = " + Quoted(folder) + "\n";
        }
    }
    if (Expressible(writeFolder)) {
        text += "read+write* = " + Quoted(writeFolder) + "\n";
    }
    return text;
}

std::vector<std::string> PovIniLibraryPaths(std::string_view iniText) {
    std::vector<std::string> paths;
    while (!iniText.empty()) {
        const std::size_t end = iniText.find_first_of("\r\n");
        std::string_view line = iniText.substr(0, end);
        // A CRLF pair yields an extra empty line, which has no equals sign and is skipped.
        iniText = end == std::string_view::npos ? std::string_view() : iniText.substr(end + 1);
        line = line.substr(0, line.find(';'));
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos ||
            !SameWord(Trim(line.substr(0, equals)), "Library_Path")) {
            continue;
        }
        // Trimming comes first so that the quotes stand at the ends: from Library_Path = "/a b" ;
        // x this gets /a b.
        const std::string_view value = Unquoted(Trim(line.substr(equals + 1)));
        if (!value.empty()) {
            // Copies the characters, so the paths outlive iniText.
            paths.emplace_back(value);
        }
    }
    return paths;
}
