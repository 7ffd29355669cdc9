// Writes the manual pages pebble-yard.1 and pebble-tool.1 into the folder given, from the
// same texts the two programs print for --help, so that the pages cannot drift from them.
// Run by the build; not installed.

#include "verb_registry.h"

#include "gui/app/command_line_text.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// roff: a backslash starts an escape, a line starting with . or ' is a request, and a
// hyphen must be \- to stay a minus sign in an option name.
std::string Roff(const std::string& text) {
    std::string out;
    bool lineStart = true;
    for (const char c : text) {
        if (lineStart && (c == '.' || c == '\'')) {
            out += "\\&";
        }
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-') {
            out += "\\-";
        } else {
            out += c;
        }
        lineStart = c == '\n';
    }
    return out;
}

// Text laid out by the programs themselves, kept as it stands.
std::string Verbatim(const std::string& text) {
    return ".PP\n.RS 2\n.nf\n" + Roff(text) + (text.empty() || text.back() == '\n' ? "" : "\n") +
           ".fi\n.RE\n";
}

std::string Header(const char* name, const char* summary) {
    return std::string(".TH ") + Roff(name) +
           " 1 \"\" \"Pebble Yard " PEBBLE_VERSION "\" \"User Commands\"\n.SH NAME\n" + Roff(name) +
           " \\- " + Roff(summary) + "\n";
}

std::string Option(const cmdline::OptionText& option) {
    return std::string(".TP\n.BR \\-") + option.shortName + " \", \" \\-\\-" +
           Roff(option.longName) + "\n" + Roff(option.description) + "\n";
}

std::string YardPage() {
    std::string page = Header(cmdline::kProgram, cmdline::kSummary);
    page += std::string(".SH SYNOPSIS\n.B ") + cmdline::kProgram + "\n[\\fIoptions\\fR] " +
            Roff(cmdline::kFilesSyntax) + "\n";
    page += ".SH DESCRIPTION\n" + Roff(cmdline::kDescription) + "\n";
    page += std::string(".PP\n") + Roff(cmdline::kFilesDescription) + "\n";
    page += ".SH OPTIONS\n" + Option(cmdline::kHelpOption) + Option(cmdline::kVersionOption);
    page += ".PP\nQt's own options, such as \\fB\\-platform\\fR and \\fB\\-style\\fR, are "
            "taken as well.\n";
    page += ".SH EXIT STATUS\n" + Roff(cmdline::kExitStatus) + "\n";
    page += ".SH FILES\nThe help topics are in the program itself (Help, Contents).\n";
    page += ".SH SEE ALSO\n.BR pebble\\-tool (1)\n";
    return page;
}

std::string ToolPage() {
    std::string page = Header("pebble-tool", "the command-line companion of Pebble Yard");
    page += ".SH SYNOPSIS\n";
    for (const tool::Verb& verb : tool::Verbs()) {
        page += ".B pebble\\-tool\n" + Roff(verb.usage) + "\n.br\n";
    }
    page += ".B pebble\\-tool\nhelp \\fIVERB\\fR | \\fIVERB\\fR \\-\\-help | \\-\\-help | "
            "\\-\\-version\n";
    page += ".SH DESCRIPTION\n" + Verbatim(tool::ToolHelp());
    page += ".SH VERBS\n";
    for (const tool::Verb& verb : tool::Verbs()) {
        page += std::string(".SS ") + Roff(verb.name) + "\n" + Verbatim(tool::VerbHelp(verb));
    }
    page += ".SH SEE ALSO\n.BR pebble\\-yard (1)\n";
    return page;
}

bool Write(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    if (!out) {
        std::fprintf(stderr, "make_man_pages: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_man_pages FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    const bool yard = Write(folder + "/pebble-yard.1", YardPage());
    const bool tool = Write(folder + "/pebble-tool.1", ToolPage());
    return yard && tool ? 0 : 1;
}
