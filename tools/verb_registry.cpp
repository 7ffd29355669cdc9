// The verb table of pebble-tool and the help texts built from it.

#include "verb_registry.h"

#include <cstdio>

#ifndef PEBBLE_VERSION
#error "the build defines PEBBLE_VERSION"
#endif

namespace tool {

// Keeps one sorted table of verbs and derives lookups, help texts and usage errors from it. The
// table is a function-local static, created on first use, so registrations made during static
// initialisation of other sources find it ready whatever their order. Registration has to be over
// before pointers from FindVerb are kept, since an insertion can invalidate them.
static std::vector<Verb>& MutableVerbs() {
    static std::vector<Verb> verbs;
    return verbs;
}

bool RegisterVerb(const Verb& verb) {
    // Registration order depends on the link order; help lists the verbs by name.
    std::vector<Verb>& verbs = MutableVerbs();
    auto at = verbs.begin();
    while (at != verbs.end() && std::string(at->name) < verb.name) {
        ++at;
    }
    // Inserting before the first name that is not smaller keeps the order: with "export-pov" and
    // "render" present, "import" goes between them. The text pointers are copied, not the texts,
    // so the strings must outlive the table.
    verbs.insert(at, verb);
    return true;
}

const std::vector<Verb>& Verbs() {
    return MutableVerbs();
}

const Verb* FindVerb(const std::string& name) {
    for (const Verb& verb : Verbs()) {
        if (name == verb.name) {
            return &verb;
        }
    }
    return nullptr;
}

std::string VerbHelp(const Verb& verb) {
    std::string text =
        std::string("usage: pebble-tool ") + verb.usage + "\n\n" + verb.summary + "\n";
    // options may be empty but not null, as its first character is read; when it is empty the
    // heading is left out too.
    if (verb.options[0] != '\0') {
        text += std::string("\noptions:\n") + verb.options;
    }
    return text;
}

std::string ToolHelp() {
    std::string text = "usage: pebble-tool VERB [arguments]\n"
                       "       pebble-tool help VERB | VERB --help\n"
                       "       pebble-tool --help | --version\n"
                       "\n"
                       "The command-line companion of Pebble Yard: builds, renders and exports "
                       "blobby\nmodels and reads pictures with the program's own libraries.\n"
                       "\nverbs:\n";
    for (const Verb& verb : Verbs()) {
        text += std::string("  ") + verb.name + "\n      " + verb.summary + "\n";
    }
    text += "\nusage of each verb:\n";
    for (const Verb& verb : Verbs()) {
        text += std::string("  pebble-tool ") + verb.usage + "\n";
    }
    text += "\nExit status: 0 on success, 1 when the work fails, 2 for bad arguments.\n";
    return text;
}

std::string ToolVersion() {
    // The pieces join at compile time, so PEBBLE_VERSION must be defined as a quoted string.
    return "pebble-tool " PEBBLE_VERSION "\n";
}

// For a name that is not registered, the name itself stands in for the usage line. Returning 2
// lets a verb report and exit in one return statement.
int UsageError(const char* verbName, const std::string& problem) {
    const Verb* verb = FindVerb(verbName);
    std::fprintf(stderr, "pebble-tool %s: %s\nusage: pebble-tool %s\n", verbName, problem.c_str(),
                 verb != nullptr ? verb->usage : verbName);
    std::fprintf(stderr, "(pebble-tool help %s tells more)\n", verbName);
    return 2;
}

} // namespace tool
