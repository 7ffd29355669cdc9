#pragma once
// Runs the built pebble-tool as a user would, from a folder of the test's own, and keeps
// its exit code and what it wrote to standard output and standard error.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>

namespace tooltest {

namespace fs = std::filesystem;

struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// dir is made afresh for each test, named after it, and removed after it.
class ToolTest : public ::testing::Test {
protected:
    explicit ToolTest(std::string prefix) : prefix_(std::move(prefix)) {}

    void SetUp() override {
        const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
        dir = fs::temp_directory_path() /
              ("pebble_" + prefix_ + "_" + std::to_string(unit.random_seed()) + "_" +
               unit.current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // arguments go to the shell as they are, after the tool's path.
    ToolRun RunTool(const std::string& arguments) {
        const fs::path out = dir / "stdout", err = dir / "stderr";
        const std::string command = std::string("'") + PEBBLE_TOOL_PATH + "' " + arguments + " >'" +
                                    out.string() + "' 2>'" + err.string() + "'";
        ToolRun run;
        const int status = std::system(command.c_str());
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = ReadAll(out);
        run.err = ReadAll(err);
        return run;
    }

    fs::path dir;

private:
    std::string prefix_;
};

} // namespace tooltest
