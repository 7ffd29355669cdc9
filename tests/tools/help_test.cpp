// Runs the built pebble-tool and checks its help: on standard output with exit 0 for every
// way of asking, and the top-level usage line of each verb the same as the one the verb
// itself prints for bad arguments, so that the overview cannot drift from what verbs take.

#include "tool_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

using tooltest::ReadAll;
using tooltest::ToolRun;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

class ToolHelp : public tooltest::ToolTest {
protected:
    ToolHelp() : ToolTest("help") {}

    ToolRun Run(const std::string& arguments) { return RunTool(arguments); }

    // The verbs the top-level help lists, with their usage lines.
    std::vector<std::pair<std::string, std::string>> ListedVerbs() {
        std::vector<std::pair<std::string, std::string>> verbs;
        const std::string prefix = "  pebble-tool ";
        for (const std::string& line : Lines(Run("--help").out)) {
            if (line.rfind(prefix, 0) == 0) {
                const std::string usage = line.substr(prefix.size());
                verbs.emplace_back(usage.substr(0, usage.find(' ')), usage);
            }
        }
        return verbs;
    }
};

TEST_F(ToolHelp, EveryWayOfAskingPrintsOnStandardOutputAndSucceeds) {
    const char* const cases[][2] = {
        {"--help", "usage: pebble-tool VERB"},
        {"-h", "usage: pebble-tool VERB"},
        {"help", "usage: pebble-tool VERB"},
        {"help render", "usage: pebble-tool render "},
        {"render --help", "usage: pebble-tool render "},
        {"convert -h", "usage: pebble-tool convert "},
        {"export-pov --out x.pov --help", "usage: pebble-tool export-pov "},
        {"--version", "pebble-tool "},
    };
    for (const auto& c : cases) {
        const ToolRun run = Run(c[0]);
        EXPECT_EQ(run.exitCode, 0) << c[0];
        EXPECT_EQ(run.out.rfind(c[1], 0), 0u) << c[0] << "\n" << run.out;
        EXPECT_EQ(run.err, "") << c[0];
    }
    EXPECT_FALSE(fs::exists(dir / "x.pov")) << "help ran the verb";
}

TEST_F(ToolHelp, UnknownVerbsAndNoArgumentsAreUsageErrors) {
    for (const char* arguments : {"", "frobnicate", "help frobnicate", "--frobnicate"}) {
        const ToolRun run = Run(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments;
        EXPECT_EQ(run.out, "") << arguments;
        EXPECT_NE(run.err, "") << arguments;
    }
}

TEST_F(ToolHelp, OverviewUsageIsWhatEachVerbSaysForBadArguments) {
    const auto verbs = ListedVerbs();
    ASSERT_GE(verbs.size(), 6u);
    for (const auto& [name, usage] : verbs) {
        const ToolRun bad = Run(name + " --no-such-option x y z");
        EXPECT_EQ(bad.exitCode, 2) << name;
        EXPECT_NE(bad.err.find("\nusage: pebble-tool " + usage + "\n"), std::string::npos)
            << name << "\n"
            << bad.err;
        const std::string help = Run("help " + name).out;
        EXPECT_EQ(Lines(help).at(0), "usage: pebble-tool " + usage);
        // A text with an escape gone wrong shows a backslash.
        EXPECT_EQ(help.find('\\'), std::string::npos) << name << "\n" << help;
    }
}

// The options each verb's help names are the ones it takes: every option its usage line
// shows is accepted (no "unknown" complaint), so usage and parser agree.
TEST_F(ToolHelp, EveryOptionInAUsageLineIsKnownToTheVerb) {
    for (const auto& [name, usage] : ListedVerbs()) {
        std::istringstream words(usage);
        for (std::string word; words >> word;) {
            const std::size_t start = word.find("--");
            if (start == std::string::npos) {
                continue;
            }
            const std::string option = word.substr(start, word.find_first_of("]|", start) - start);
            const ToolRun run = Run(name + " " + option);
            EXPECT_EQ(run.err.find("unknown"), std::string::npos) << name << " " << option << "\n"
                                                                  << run.err;
        }
    }
}

} // namespace
