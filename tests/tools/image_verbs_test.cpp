// pebble-tool convert and info, run as the user runs them.

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// status is the tool's exit code, or -1 if the shell could not be started or was ended by a
// signal. output holds both streams in one string.
struct ToolRun {
    int status;
    std::string output;
};

ToolRun Tool(const std::string& args) {
    // Standard error is merged into the pipe, so one string serves for results and for complaints.
    // args goes to the shell unquoted, so a path with a space in it would split into two
    // arguments.
    const std::string command = std::string(PEBBLE_TOOL_PATH) + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    std::array<char, 256> buffer{};
    // fgets hands over at most 255 characters at a time, so a longer line arrives in pieces that
    // are joined here.
    while (pipe != nullptr && std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
        output += buffer.data();
    }
    // pclose waits for the tool to end and gives a wait status, which must be decoded before it
    // can be compared with an exit code.
    int status = pipe != nullptr ? pclose(pipe) : -1;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

std::string Fixture(const std::string& name) {
    return std::string(PEBBLE_TEST_DATA_DIR) + "/image/" + name;
}

std::string Temp(const std::string& name) {
    // The process id keeps test programs that run at the same time apart. Tests within one process
    // share the folder, so a test that checks whether a file was written has to remove it first.
    auto dir = std::filesystem::temp_directory_path() /
               ("pebble_tool_image_tests_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

TEST(ImageVerbs, ConvertWritesABmpThatReadsBack) {
    const std::string out = Temp("converted.bmp");
    // Without this a file left by an earlier run could satisfy the exists check below.
    std::filesystem::remove(out);
    ToolRun convert = Tool("convert " + Fixture("gif_89a.gif") + " " + out);
    EXPECT_EQ(convert.status, 0) << convert.output;
    ASSERT_TRUE(std::filesystem::exists(out));
    std::ifstream file(out, std::ios::binary);
    char magic[2] = {};
    file.read(magic, 2);
    EXPECT_EQ(std::string(magic, 2), "BM");
    ToolRun info = Tool("info " + out);
    EXPECT_EQ(info.status, 0);
    // The numbers come from the BMP just written, not from the GIF, so they check the writer and
    // the reader together.
    EXPECT_EQ(info.output, "width 13\nheight 7\nbits per pixel 8\ncolours 128\n");
}

TEST(ImageVerbs, ExtensionIsComparedWithoutRegardToCase) {
    const std::string upper = Temp("PICTURE.TGA");
    std::filesystem::copy_file(Fixture("tga_top_left.tga"), upper,
                               std::filesystem::copy_options::overwrite_existing);
    const std::string mixed = Temp("picture.Tga");
    std::filesystem::copy_file(Fixture("tga_top_left.tga"), mixed,
                               std::filesystem::copy_options::overwrite_existing);
    for (const std::string& path : {upper, mixed}) {
        ToolRun info = Tool("info " + path);
        EXPECT_EQ(info.status, 0) << info.output;
        // At 24 bits per pixel the colours stand in the pixels themselves, and info reports a
        // palette of 0.
        EXPECT_EQ(info.output, "width 13\nheight 7\nbits per pixel 24\ncolours 0\n");
    }
}

TEST(ImageVerbs, UnknownFormatAndFailures) {
    const std::string tiff4 = Temp("picture.tiff");
    std::filesystem::copy_file(Fixture("tif_grey_le.tif"), tiff4,
                               std::filesystem::copy_options::overwrite_existing);
    // A four-letter TIFF extension is a TIFF like any other.
    ToolRun tiff = Tool("info " + tiff4);
    EXPECT_EQ(tiff.status, 0) << tiff.output;
    // Neither file exists, yet the message is about the format: the name is judged before the file
    // is opened.
    for (const std::string& path : {Temp("noextension"), Temp("photo.jpg")}) {
        ToolRun run = Tool("convert " + path + " " + Temp("x.bmp"));
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.output, "Unknown image format!\n");
    }
    ToolRun unreadable = Tool("convert " + Fixture("tif_lzw_refused.tif") + " " + Temp("x.bmp"));
    EXPECT_EQ(unreadable.status, 1);
    // One newline means the failure is told in a single line.
    EXPECT_EQ(std::count(unreadable.output.begin(), unreadable.output.end(), '\n'), 1);
    ToolRun missing = Tool("info " + Temp("missing.gif"));
    EXPECT_EQ(missing.status, 1);
    ToolRun unwritable = Tool("convert " + Fixture("bmp_24bit.bmp") + " /nonexistent-dir/x.bmp");
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_EQ(std::count(unwritable.output.begin(), unwritable.output.end(), '\n'), 1);
    // A missing argument is a usage error, exit 2. The failures above, where the arguments were
    // well formed, give 1.
    EXPECT_EQ(Tool("convert onlyone").status, 2);
}

TEST(ImageVerbs, ConvertWritesThePngItsOutputNameAsksFor) {
    const std::string bmp = Temp("from_gif.bmp"), png = Temp("from_gif.png");
    ASSERT_EQ(Tool("convert " + Fixture("gif_89a.gif") + " " + bmp).status, 0);
    ToolRun convert = Tool("convert " + Fixture("gif_89a.gif") + " " + png);
    EXPECT_EQ(convert.status, 0) << convert.output;
    std::ifstream file(png, std::ios::binary);
    char magic[8] = {};
    file.read(magic, 8);
    // The eight-byte PNG signature shows that the contents follow the extension, and not only the
    // file's name.
    EXPECT_EQ(std::string(magic, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    const QImage fromPng(QString::fromStdString(png));
    const QImage fromBmp(QString::fromStdString(bmp));
    ASSERT_FALSE(fromPng.isNull());
    // The two files may load in different pixel formats. Bringing both to RGB32 makes this a
    // comparison of the pictures' colours.
    EXPECT_EQ(fromPng.convertToFormat(QImage::Format_RGB32),
              fromBmp.convertToFormat(QImage::Format_RGB32));
}

TEST(ImageVerbs, ConvertRefusesAnOutputFormatItCannotWriteByName) {
    for (const char* name : {"x.jpg", "x.gif", "x.tga", "noextension"}) {
        SCOPED_TRACE(name);
        const std::string out = Temp(name);
        std::filesystem::remove(out);
        ToolRun run = Tool("convert " + Fixture("gif_89a.gif") + " " + out);
        // An output name that cannot be written counts as a bad argument, hence 2 and not 1, and
        // no file may be left behind.
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.output.find("cannot write '" + out + "'"), std::string::npos) << run.output;
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

TEST(ImageVerbs, AFileThatCannotBeReadSaysWhy) {
    const std::string folder = Temp("folder.gif");
    // A folder with a picture's extension gets past the check of the name, so the failure has to
    // come from the attempt to read it.
    std::filesystem::create_directories(folder);
    const std::string text = Temp("text.bmp");
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the tool runs.
    std::ofstream(text) << "not a picture";
    struct Case {
        std::string path;
        const char* why;
    };
    // Every path here has a known extension, so each failure comes from the file itself. The last
    // one claims 32000 x 32000 pixels, 512,000,000 bytes at 4 bits each, from a file of 118 bytes.
    const Case cases[] = {
        {Temp("missing.gif"), "the file does not exist"},
        {folder, "it is a folder, not a file"},
        {text, "not a BMP file"},
        {Fixture("tif_lzw_refused.tif"), "TIFF: LZW compression is not supported"},
        {Fixture("hostile/bmp_32000x32000_4bit.bmp"),
         "BMP: a picture of 32000 x 32000 pixels cannot come from a file of 118 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        for (const std::string verb : {"info ", "convert "}) {
            // Appended piece by piece: GCC 12 misreads "a + b" of strings here (-Wrestrict).
            std::string command = verb;
            command.append(c.path);
            if (verb == "convert ") {
                command.append(" ").append(Temp("out.bmp"));
            }
            ToolRun run = Tool(command);
            EXPECT_EQ(run.status, 1);
            // The whole output is compared, so info and convert must give the same words and
            // nothing besides.
            EXPECT_EQ(run.output, "pebble-tool: cannot read " + c.path + ": " + c.why + "\n");
        }
    }
}

} // namespace
