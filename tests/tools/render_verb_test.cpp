// Runs the built pebble-tool and checks the pictures "render" writes.

#include <QImage>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

// Runs the render verb through the shell and judges the pictures by loading them back and looking
// at their pixels. Each test has a folder of its own, made before it and removed after it; Render
// writes a picture there and gives the tool's exit code, and Load reads it back. Names are reused
// within a test, so the exit code has to be checked before loading, or an earlier picture could be
// taken for the new one.
class RenderVerb : public ::testing::Test {
protected:
    void SetUp() override {
        dir =
            fs::temp_directory_path() /
            ("pebble_render_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Exit code of pebble-tool render with the arguments, writing to name.
    int Render(const std::string& name, const std::string& arguments) {
        // The output path is quoted, but the arguments are not, so that the shell splits them into
        // words.
        std::string command = std::string(PEBBLE_TOOL_PATH) + " render --out '" +
                              (dir / name).string() + "' " + arguments + " 2>/dev/null";
        int status = std::system(command.c_str());
        // system returns a wait status and not the exit code itself. A tool ended by a signal
        // gives -1, which matches no code the tests expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    QImage Load(const std::string& name) {
        // A file that is missing or cannot be read gives a null image of size 0 by 0, which the
        // size checks catch.
        return QImage(QString::fromStdString((dir / name).string()));
    }

    fs::path dir;
};

int LitPixels(const QImage& image) {
    int lit = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The mask drops the alpha byte; without it, opaque black would count as lit.
            lit += (image.pixel(x, y) & 0xFFFFFF) != 0;
        }
    }
    return lit;
}

} // namespace

TEST_F(RenderVerb, DefaultBlobIsBlueOnBlackAtTheDefaultSize) {
    ASSERT_EQ(Render("a.png", ""), 0);
    QImage image = Load("a.png");
    ASSERT_EQ(image.width(), 640);
    ASSERT_EQ(image.height(), 480);
    QRgb centre = image.pixel(320, 240);
    EXPECT_GT(qBlue(centre), qRed(centre) + 30);
    EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, 0u);
}

TEST_F(RenderVerb, OptionsChangeThePicture) {
    ASSERT_EQ(Render("plain.png", "--width 160 --height 120"), 0);
    QImage plain = Load("plain.png");
    ASSERT_EQ(plain.size(), QSize(160, 120));
    const char* const variants[] = {"--wireframe",       "--flat",     "--antialias",
                                    "--rotate 0,1,0,90", "--marker 2", "--field 0,0,0,1,1,1,1"};
    for (const char* options : variants) {
        ASSERT_EQ(Render("v.png", std::string("--width 160 --height 120 ") + options), 0)
            << options;
        QImage variant = Load("v.png");
        ASSERT_EQ(variant.size(), QSize(160, 120)) << options;
        // The sizes are already known to be equal, so a difference here lies in the pixels: the
        // option had an effect.
        EXPECT_NE(variant, plain) << options;
    }
    ASSERT_EQ(Render("w.png", "--width 160 --height 120 --wireframe"), 0);
    // Lines alone cover less of the picture than the filled surface.
    EXPECT_LT(LitPixels(Load("w.png")), LitPixels(plain));
}

// Two coloured fields side by side: the picture shows each colour on its own side.
TEST_F(RenderVerb, FieldColoursAreDrawn) {
    ASSERT_EQ(Render("c.png", "--width 160 --height 120 --threshold 2 --cell 0.1 "
                              "--field -0.7,0,0,1,1,1,1,#ff0000 --field 0.7,0,0,1,1,1,1,#00ff00"),
              0);
    QImage image = Load("c.png");
    ASSERT_EQ(image.size(), QSize(160, 120));
    // Field location -0.7 is centred at model x 0.7, on the right of the picture.
    int redRight = 0, greenLeft = 0, wrongSide = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // One channel must lead by more than 60, so dark, grey and mixed pixels count as
            // neither colour.
            const bool red = qRed(p) > qGreen(p) + 60, green = qGreen(p) > qRed(p) + 60;
            // A strip around the middle is left out, where the colours meet: at width 160, right
            // begins at 89 and left ends at 71.
            const bool right = x > image.width() / 2 + 8, left = x < image.width() / 2 - 8;
            redRight += red && right;
            greenLeft += green && left;
            wrongSide += (red && left) || (green && right);
        }
    }
    // Without these two minimums, an empty picture would pass the check for colours on the wrong
    // side.
    EXPECT_GT(redRight, 200);
    EXPECT_GT(greenLeft, 200);
    EXPECT_EQ(wrongSide, 0);
}

TEST_F(RenderVerb, BadArgumentsExitWithTwo) {
    EXPECT_EQ(Render("x.png", "--width 0"), 2);
    EXPECT_EQ(Render("x.png", "--rotate 1,2,3"), 2);
    EXPECT_EQ(Render("x.png", "--marker 5"), 2); // the default blob has fields 0 to 4
    EXPECT_EQ(Render("x.png", "--bogus"), 2);
    EXPECT_FALSE(fs::exists(dir / "x.png"));
}

TEST_F(RenderVerb, AnOutputNamedBmpIsABmpOfTheSamePicture) {
    ASSERT_EQ(Render("a.png", "--width 161 --height 120 --antialias"), 0);
    // Both pictures are brought to one pixel format, so that the comparison is about colours and
    // not about how each file stores them.
    const QImage png = Load("a.png").convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(png.size(), QSize(161, 120)); // odd width: rows padded in the file
    for (const char* name : {"a.bmp", "b.BMP"}) {
        ASSERT_EQ(Render(name, "--width 161 --height 120 --antialias"), 0) << name;
        // The first two bytes are read directly, so the format is shown by the file itself and not
        // only by Qt's ability to load it.
        std::FILE* file = std::fopen((dir / name).c_str(), "rb");
        ASSERT_NE(file, nullptr);
        char magic[2] = {};
        EXPECT_EQ(std::fread(magic, 1, 2, file), 2u);
        std::fclose(file);
        EXPECT_EQ(std::string(magic, 2), "BM") << name;
        QImage bmp(QString::fromStdString((dir / name).string()), "BMP");
        EXPECT_EQ(bmp.convertToFormat(QImage::Format_RGB32), png) << name;
    }
}
