// Every verb that writes a file, when the write fails part-way (here a file-size limit, as a
// full disk does it): the command fails and says why, an earlier file of that name is kept
// byte for byte, and nothing is left beside it. A write that succeeds keeps the old file's
// mode and writes through a symbolic link.

#include "tool_run.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

using tooltest::ReadAll;
using tooltest::ToolRun;

class WholeOutput : public tooltest::ToolTest {
protected:
    WholeOutput() : ToolTest("whole_output") {}

    void SetUp() override {
        ToolTest::SetUp();
        out = dir / "out";
        fs::create_directories(out);
        // A 64 by 64 picture of mixed colours: several kilobytes as BMP and as PNG.
        QImage picture(64, 64, QImage::Format_RGB32);
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                picture.setPixelColor(
                    x, y, QColor((x * 37 + y * 11) % 256, (x * y) % 256, (x * 5 + y * 91) % 256));
            }
        }
        ASSERT_TRUE(picture.save(QString::fromStdString((dir / "in.bmp").string()), "BMP"));
        // A strip of 200 triangles: a model file of several kilobytes.
        std::ofstream off(dir / "strip.off");
        off << "OFF\n202 200 0\n";
        for (int n = 0; n < 101; ++n) {
            off << n << " 0 0\n" << n << " 1 0.5\n";
        }
        for (int n = 0; n < 100; ++n) {
            off << "3 " << 2 * n << ' ' << 2 * n + 1 << ' ' << 2 * n + 2 << '\n'
                << "3 " << 2 * n + 1 << ' ' << 2 * n + 3 << ' ' << 2 * n + 2 << '\n';
        }
    }

    // Runs the tool with writes limited to one block of the shell's ulimit (at most 1 kB).
    ToolRun RunLimited(const std::string& arguments) {
        const fs::path script = dir / "limited.sh", err = dir / "stderr";
        std::ofstream(script) << "ulimit -f 1\nexec '" << PEBBLE_TOOL_PATH << "' " << arguments
                              << " >/dev/null 2>'" << err.string() << "'\n";
        const int status = std::system(("sh '" + script.string() + "'").c_str());
        ToolRun run;
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.err = ReadAll(err);
        return run;
    }

    std::vector<std::string> OutFiles() const {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(out)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    fs::path out;
};

TEST_F(WholeOutput, AFailedWriteKeepsTheOldFileAndLeavesNothingBeside) {
    struct Case {
        const char* target;
        std::string arguments; // the target's path is added after them
    };
    const auto quoted = [](const fs::path& path) { return '\'' + path.string() + '\''; };
    const std::string in = quoted(dir / "in.bmp");
    const std::string strip = quoted(dir / "strip.off");
    const Case cases[] = {
        {"keep.bmp", "convert " + in},
        {"keep.png", "convert " + in},
        {"keep.png", "render --default-blob --out"},
        {"keep.bmp", "render --default-blob --out"},
        {"keep.tri", "polygonize --default-blob --out"},
        {"keep.stl", "polygonize --default-blob --out"},
        {"keep.qmd", "import " + strip + " --save"},
        {"keep.pov", "export-pov --default-blob --out"},
    };
    const std::string good = "an earlier good file\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        fs::remove_all(out);
        fs::create_directories(out);
        const fs::path target = out / c.target;
        std::ofstream(target, std::ios::binary) << good;

        const ToolRun run = RunLimited(c.arguments + " '" + target.string() + "'");
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_NE(run.err.find("File too large"), std::string::npos) << run.err;
        EXPECT_EQ(ReadAll(target), good);
        EXPECT_EQ(OutFiles(), std::vector<std::string>{c.target});
    }
}

TEST_F(WholeOutput, AReplacedFileKeepsItsModeAndALinkStaysALink) {
    const fs::path real = out / "real.bmp";
    const fs::path link = out / "link.bmp";
    std::ofstream(real) << "old";
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink("real.bmp", link);

    const ToolRun run =
        RunTool("convert '" + (dir / "in.bmp").string() + "' '" + link.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadAll(real).substr(0, 2), "BM");
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::mask,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(OutFiles().size(), 2u);
}

} // namespace
