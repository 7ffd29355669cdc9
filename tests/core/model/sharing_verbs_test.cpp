// pebble-tool import and export-pov, run as a user runs them.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The tests start the built tool through the shell and judge it by its exit status and its printed
// text, which Tool returns together as an Outcome. The statuses expected are 0 for success, 1 for
// a file that cannot be read or written and 2 for bad arguments. A mesh saved by import is also
// fed to export-pov, and Read loads the files the tool leaves behind.
struct Outcome {
    int status = -1;
    std::string out;
};

Outcome Tool(const std::string& arguments) {
    // ctest runs the tests of this file in parallel processes: one log per process.
    const std::string log =
        ::testing::TempDir() + "/pebble_sharing_verbs_" + std::to_string(getpid()) + ".log";
    // The arguments go to the shell as they are, so callers quote their own paths. The error
    // stream is redirected after the output stream, which sends both to the log; in the other
    // order error messages would miss it.
    const std::string command =
        std::string("'") + PEBBLE_TOOL_PATH + "' " + arguments + " > '" + log + "' 2>&1";
    Outcome o;
    const int raw = std::system(command.c_str());
    // std::system gives a wait status, not an exit code: on Linux an exit with 2 arrives as 512. A
    // run ended by a signal, or one that could not start, becomes -1, which matches no expected
    // status.
    o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    o.out = text.str();
    std::remove(log.c_str());
    return o;
}

// A file that cannot be opened gives an empty string, so the checks on its contents fail.
std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

const std::string kData = PEBBLE_TEST_DATA_DIR "/mesh/";

TEST(SharingVerbs, ImportPrintsTheTriangleCountOrWhatIsWrong) {
    Outcome o = Tool("import '" + kData + "cube.off'");
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, "12 triangles\n");
    o = Tool("import '" + kData + "polyface_cube.dxf'");
    EXPECT_EQ(o.out, "12 triangles\n");
    o = Tool("import '" + kData + "faces.dxf'");
    EXPECT_EQ(o.out, "3 triangles\n");
    // The name contains .dxf but ends in .off, and no such file exists, so the message must be
    // about the missing file.
    o = Tool("import '" + kData + "faces.dxf.missing.off'");
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.out.find("faces.dxf.missing.off: the file does not exist"), std::string::npos);
    // A cube has six square faces of two triangles each, hence 12 in every format. The count is
    // searched for, not compared whole, so these imports may print other lines too.
    for (const char* name : {"cube_quads.obj", "cube_binary.stl", "cube_be.ply"}) {
        o = Tool("import '" + kData + name + "'");
        EXPECT_EQ(o.status, 0) << name;
        EXPECT_NE(o.out.find("12 triangles\n"), std::string::npos) << name << o.out;
    }
    o = Tool("import '" + kData + "cube.3ds'");
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.out.find("only .obj, .stl, .ply, .off and .dxf files can be imported"),
              std::string::npos);
}

TEST(SharingVerbs, ImportedMeshSavedAndExportedWithTheDefaultBlob) {
    const std::string stem =
        ::testing::TempDir() + "/pebble_sharing_cube_" + std::to_string(getpid());
    const std::string model = stem + ".qmd";
    const std::string scene = stem + ".pov";
    ASSERT_EQ(Tool("import '" + kData + "cube.off' --save '" + model + "'").status, 0);
    // Searching backwards from position 0 can match only at the start, so this tests a prefix. The
    // source is recorded without its folder.
    EXPECT_EQ(
        Read(model).rfind("PebbleYardModel 2\nmesh\nname Mesh\nshown 1\nsource cube.off\n", 0), 0u);
    Outcome o = Tool("export-pov --model '" + model + "' --out '" + scene + "'");
    ASSERT_EQ(o.status, 0) << o.out;
    EXPECT_EQ(o.out, "1 meshes, 12 triangles\n");
    o = Tool("export-pov --width 320 --height 200 --rotate 0,1,0,30 --out '" + scene + "'");
    ASSERT_EQ(o.status, 0) << o.out;
    const std::string text = Read(scene);
    EXPECT_NE(text.find("// Blob\nmesh {"), std::string::npos);
    EXPECT_NE(text.find("right <0.256, 0, 0>"), std::string::npos);
    EXPECT_EQ(Tool("export-pov").status, 2);
    // Each list has one number that is not a finite float: 1e99 is beyond the float maximum of
    // about 3.4e38.
    for (const char* bad : {"nan,0,0,1,1,1,1", "0,0,0,inf,1,1,1", "0,0,0,1,1,1,1e99"}) {
        EXPECT_EQ(Tool(std::string("export-pov --out '") + scene + "' --field " + bad).status, 2)
            << bad;
    }
    std::remove(model.c_str());
    std::remove(scene.c_str());
}

TEST(SharingVerbs, ExportRefusesNumbersOutOfRangeAndFailsWhereItCannotWrite) {
    const std::string scene =
        ::testing::TempDir() + "/pebble_sharing_range_" + std::to_string(getpid()) + ".pov";
    // 1e3 is refused although it equals 1000, and 1e39 is just past the largest float.
    for (const char* bad : {"--width 640.5", "--width 0", "--height 16385", "--bounds -3",
                            "--width 1e3", "--distance 1e39"}) {
        SCOPED_TRACE(bad);
        const Outcome o = Tool(std::string("export-pov ") + bad + " --out '" + scene + "'");
        EXPECT_EQ(o.status, 2) << o.out;
        EXPECT_NE(o.out.find("bad value"), std::string::npos) << o.out;
    }
    // The arguments are well formed here and only the file access fails, hence 1 and not 2.
    EXPECT_EQ(Tool("export-pov --out /nonexistent-folder/scene.pov").status, 1);
    const Outcome missing =
        Tool("export-pov --model /nonexistent-folder/m.qmd --out '" + scene + "'");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.out.find("m.qmd: the file does not exist"), std::string::npos) << missing.out;
}

} // namespace
