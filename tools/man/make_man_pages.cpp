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

// The widest line a page keeps as it stands: 80 columns less the indents that man(1)
// puts before it (7 for the page, 2 for the block) and a column to spare.
constexpr std::size_t kVerbatimWidth = 70;

// Where a wrapped line goes on: under an option's description ("  --out FILE  the ..."),
// else a little further in than the line itself.
std::size_t ContinuationIndent(const std::string& line) {
    const std::size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos) {
        return 0;
    }
    if (line.compare(start, 1, "-") == 0) {
        const std::size_t gap = line.find("  ", start);
        if (gap != std::string::npos) {
            const std::size_t text = line.find_first_not_of(' ', gap);
            if (text != std::string::npos && text < kVerbatimWidth / 2) {
                return text;
            }
        }
    }
    return start + 4;
}

// Breaks each line wider than kVerbatimWidth at its last space that fits; a word longer
// than the width stays whole.
std::string WrapLines(const std::string& text) {
    std::string out;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const std::string indent(ContinuationIndent(line), ' ');
        while (line.size() > kVerbatimWidth) {
            std::size_t cut = line.rfind(' ', kVerbatimWidth);
            if (cut == std::string::npos || cut <= indent.size() ||
                line.find_first_not_of(' ') >= cut) {
                cut = line.find(' ', kVerbatimWidth);
                if (cut == std::string::npos) {
                    break;
                }
            }
            out += line.substr(0, cut) + "\n";
            const std::size_t next = line.find_first_not_of(' ', cut);
            line = next == std::string::npos ? std::string() : indent + line.substr(next);
        }
        out += line + "\n";
    }
    return out;
}

// Text laid out by the programs themselves, kept as it stands but for its long lines.
std::string Verbatim(const std::string& text) {
    return ".PP\n.RS 2\n.nf\n" + Roff(WrapLines(text)) + ".fi\n.RE\n";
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
    page += ".SH ENVIRONMENT\n"
            ".TP\n.B XDG_CONFIG_HOME\n"
            "The folder that holds the settings and recovery folder \\fIpebble\\-yard\\fR; "
            "\\fI~/.config\\fR when unset.\n"
            ".TP\n.B TMPDIR\n"
            "Where the private POV\\-Ray folders are made; \\fI/tmp\\fR when unset, or when "
            "its path holds characters that POV\\-Ray cannot take.\n"
            ".TP\n.B PATH\n"
            "Searched for \\fBpovray\\fR, which Raytrace and Render run.\n"
            ".TP\n.B QT_SCALE_FACTOR\n"
            "Scales every window, as for any Qt program; the windows still open wholly on "
            "the screen.\n";
    page += ".SH FILES\n"
            ".TP\n.I $XDG_CONFIG_HOME/pebble\\-yard/pebble\\-yard.conf\n"
            "What the program remembers between runs: the main window's place and size, the "
            "recently used files, the folders and filters last chosen in the file dialogs and "
            "the render settings.\n"
            ".TP\n.I $XDG_CONFIG_HOME/pebble\\-yard/recovery/\n"
            "Recovery copies of the documents with unsaved changes, one folder for each run "
            "of the program. A cleanly ended run removes its folder; after a crash the next "
            "start offers its copies back.\n"
            ".TP\n.I $TMPDIR/pebble\\-render\\-XXXXXX/\n"
            "A private folder for each POV\\-Ray run (Raytrace, and a script's Render): the "
            "scene and the picture while POV\\-Ray works. The picture opens in a window, to be "
            "saved where you choose; the folder goes when that window closes, or at the "
            "latest when the program ends.\n"
            ".PP\nThe help topics are in the program itself (Help, Contents).\n";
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
