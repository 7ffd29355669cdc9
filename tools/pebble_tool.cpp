// pebble-tool: a command-line companion over the program's libraries.

#include "replace_file.h"
#include "verb_registry.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Returns the exit code. Output is buffered, so a full disk or a closed pipe may show only at the
// flush, which therefore decides between 0 and 1.
int Print(const std::string& text) {
    std::fputs(text.c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

bool IsHelpFlag(const std::string& arg) {
    return arg == "--help" || arg == "-h";
}

} // namespace

int main(int argc, char** argv) {
    tool::IgnoreFileSizeSignal();
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        // With no arguments the help goes to standard error with exit code 2, so a script reading
        // standard output does not take it for a result.
        std::fputs(tool::ToolHelp().c_str(), stderr);
        return 2;
    }
    const std::string& first = args[0];
    if (IsHelpFlag(first)) {
        return Print(tool::ToolHelp());
    }
    if (first == "--version") {
        return Print(tool::ToolVersion());
    }
    if (first == "help") {
        if (args.size() == 1) {
            return Print(tool::ToolHelp());
        }
        if (const tool::Verb* verb = tool::FindVerb(args[1]); verb != nullptr && args.size() == 2) {
            return Print(tool::VerbHelp(*verb));
        }
        std::fprintf(stderr, "pebble-tool help: no verb '%s'; pebble-tool --help lists them\n",
                     args[1].c_str());
        return 2;
    }
    const tool::Verb* verb = tool::FindVerb(first);
    if (verb == nullptr) {
        std::fprintf(stderr, "pebble-tool: unknown verb '%s'; pebble-tool --help lists them\n",
                     first.c_str());
        return 2;
    }
    // The verb gets only what follows its name: polygonize --cell 1 passes --cell and 1.
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    // A help flag anywhere wins, even in the place of an option's value (--out -h), and the verb
    // is not run, so it loads and writes nothing.
    for (const std::string& arg : rest) {
        if (IsHelpFlag(arg)) {
            return Print(tool::VerbHelp(*verb));
        }
    }
    return verb->run(rest);
}
