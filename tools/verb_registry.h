#pragma once
// Verbs of pebble-tool register themselves here, so that each verb lives in a file of
// its own and the dispatcher needs no list of them.

#include <string>
#include <vector>

namespace tool {

// A verb gets the arguments after its name and returns the process exit code:
// 0 success, 1 failure of the work itself, 2 bad arguments.
using VerbMain = int (*)(const std::vector<std::string>& args);

struct Verb {
    const char* name;
    const char* usage; // one line, shown by "pebble-tool" without arguments
    VerbMain run;
};

// Registers a verb; returns true so that it can initialise a namespace-scope flag.
bool RegisterVerb(const Verb& verb);

const std::vector<Verb>& Verbs();

} // namespace tool
