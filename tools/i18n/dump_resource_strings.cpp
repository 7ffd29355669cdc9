// Writes every text of the resource tables (menus, the string table, the command names,
// dialog templates) as
// a C++ file of QT_TRANSLATE_NOOP marks, so that lupdate collects them for the translators
// beside the texts of the code. The tables themselves stay plain data.
//
//   dump_resource_strings <output.cpp>

#include "resources/tables.h"

#include <cstdio>
#include <set>
#include <string>
#include <utility>

namespace {

// A C string literal for text: quotes, backslashes and control characters escaped, UTF-8
// bytes left as they are (lupdate reads its sources as UTF-8).
std::string Literal(const char* text) {
    std::string out = "\"";
    for (const char* p = text; *p != '\0'; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        default:
            if (c < 0x20) {
                char octal[8];
                std::snprintf(octal, sizeof octal, "\\%03o", c);
                out += octal;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

class Dump {
public:
    void Add(const char* context, const char* text) {
        if (text != nullptr && *text != '\0' && seen_.insert({context, text}).second) {
            body_ += "    QT_TRANSLATE_NOOP(" + Literal(context) + ", " + Literal(text) + "),\n";
        }
    }
    std::string Text() const {
        return "// Written by dump_resource_strings from the resource tables; not compiled.\n"
               "static const char* const kResourceTexts[] = {\n" +
               body_ + "};\n";
    }

private:
    std::set<std::pair<std::string, std::string>> seen_;
    std::string body_;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: dump_resource_strings <output.cpp>\n");
        return 2;
    }
    Dump dump;
    for (int m = 0; m < res::kMenuTableCount; ++m) {
        const res::MenuResource& menu = res::kMenuTable[m];
        for (int i = 0; i < menu.count; ++i) {
            dump.Add(res::kMenuTextContext, menu.entries[i].text);
        }
    }
    for (int s = 0; s < res::kStringTableCount; ++s) {
        dump.Add(res::kStringTextContext, res::kStringTable[s].text);
    }
    for (int c = 0; c < res::kCommandNameTableCount; ++c) {
        dump.Add(res::kCommandNameContext, res::kCommandNameTable[c].text);
    }
    for (int d = 0; d < res::kDialogTableCount; ++d) {
        const res::DialogTemplate& dialog = res::kDialogTable[d];
        dump.Add(res::kDialogTextContext, dialog.caption);
        for (int c = 0; c < dialog.count; ++c) {
            dump.Add(res::kDialogTextContext, dialog.controls[c].text);
        }
    }
    std::FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    const std::string text = dump.Text();
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    return std::fclose(out) == 0 && written ? 0 : 1;
}
