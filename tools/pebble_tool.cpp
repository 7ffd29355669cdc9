// pebble-tool: a command-line companion over the program's libraries.

#include "verb_registry.h"

#include <cstdio>
#include <cstring>

namespace tool {

// Verbs register from static initializers in other source files, whose order is not fixed. A
// static inside the function is built on first use, so the list exists whichever registers first.
static std::vector<Verb>& MutableVerbs() {
    static std::vector<Verb> verbs;
    return verbs;
}

bool RegisterVerb(const Verb& verb) {
    MutableVerbs().push_back(verb);
    return true;
}

const std::vector<Verb>& Verbs() {
    return MutableVerbs();
}

} // namespace tool

static void PrintUsage() {
    std::fprintf(stderr, "usage: pebble-tool VERB [options]\n");
    for (const tool::Verb& verb : tool::Verbs()) {
        std::fprintf(stderr, "  %s\n", verb.usage);
    }
}

int main(int argc, char** argv) {
    if (argc < 2) {
        PrintUsage();
        return 2;
    }
    for (const tool::Verb& verb : tool::Verbs()) {
        if (std::strcmp(verb.name, argv[1]) == 0) {
            // The verb gets only what follows its name: "pebble-tool info a.bmp" passes one
            // argument, "a.bmp".
            return verb.run(std::vector<std::string>(argv + 2, argv + argc));
        }
    }
    std::fprintf(stderr, "pebble-tool: unknown verb '%s'\n", argv[1]);
    PrintUsage();
    return 2;
}
