#pragma once
// Verbs of pebble-tool register themselves here, so that each verb lives in a file of
// its own and the dispatcher needs no list of them. The texts of a verb are the only
// source of its help: the top-level usage, "help VERB", "VERB --help", its usage errors
// and the manual page all print them.

#include <string>
#include <vector>

namespace tool {

// A verb gets the arguments after its name and returns the process exit code:
// 0 success, 1 failure of the work itself, 2 bad arguments.
using VerbMain = int (*)(const std::vector<std::string>& args);

struct Verb {
    const char* name;
    const char* usage;   // the verb's name and every argument it takes, in one line
    const char* summary; // what it does, in one line
    const char* options; // lines of "  --option VALUE  what it does"; may be empty
    VerbMain run;
};

// Registers a verb; returns true so that it can initialise a namespace-scope flag.
bool RegisterVerb(const Verb& verb);

const std::vector<Verb>& Verbs();

// The verb of that name, or null.
const Verb* FindVerb(const std::string& name);

// "usage: pebble-tool <usage>", the summary and the options, each part ending in a newline.
std::string VerbHelp(const Verb& verb);

// The program's own help: every verb's usage line and summary, and how to get more.
std::string ToolHelp();

// The version line of --version.
std::string ToolVersion();

// Prints "pebble-tool VERB: problem" and the verb's usage line on standard error; returns 2.
int UsageError(const char* verbName, const std::string& problem);

} // namespace tool
