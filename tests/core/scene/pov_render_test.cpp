// An exported scene rendered by POV-Ray shows the model where the work view shows it: the
// silhouettes agree, and so do the colours where both show the model. Needs the povray
// program (scripts/setup installs it); skipped when it is not on the search path.

#include "core/scene/work_view_scene.h"

#include "core/model/blob.h"
#include "core/model/object_list.h"
#include "core/model/pov_export.h"
#include "core/model/pov_output.h"
#include "core/model/pov_render_args.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Both renderers draw at this size because Compare pairs pixels by position. It gives 19200
// pixels, the total that the limits in the tests are fractions of.
constexpr int kWidth = 160, kHeight = 120;

// Tries the folders of PATH in order and returns the first executable match, or an empty string
// when there is none or PATH is unset. Empty entries are passed over: for "/usr/bin::/bin" the
// search starts at 0, 9 and 10, and the entry at 9 has no length.
std::string FindOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "";
    std::size_t at = 0;
    // The end position itself is still allowed, which covers an empty PATH or a trailing colon.
    // After the last entry, end + 1 lies past the end and stops the loop.
    while (at <= dirs.size()) {
        std::size_t end = dirs.find(':', at);
        if (end == std::string::npos) {
            end = dirs.size();
        }
        const std::string candidate = dirs.substr(at, end - at) + "/" + program;
        if (end > at && access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        at = end + 1;
    }
    return {};
}

// Runs program with args in folder, output to log; returns the exit status.
int RunProgram(const std::string& program, const std::vector<std::string>& args,
               const std::string& folder, const std::string& log) {
    const pid_t pid = fork();
    if (pid == 0) {
        // Opened before chdir, so a relative log path is taken from the caller's folder. Standard
        // output and standard error then share the one file.
        const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
        }
        if (chdir(folder.c_str()) != 0) {
            // _exit ends the child without running the exit handlers or flushing the stream
            // buffers it inherited from the test process. The parent sees 126 as the exit status.
            _exit(126);
        }
        // execv wants the program's name first and a null pointer last. The entries point into
        // program and args, which outlive the call.
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // Reached only when execv fails, since on success it does not return.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit status and is reported as -1, so a caller that expects
    // 0 fails in that case too.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The common form for both renderers' pictures, so that Compare and CountColours need not know
// where one came from. At does no range check; at width 160, x 5 and y 2 read entry 325.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels; // 0x00RRGGBB, rows top to bottom
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Uncompressed 24-bit Targa, as POV-Ray's +FT writes it.
bool ReadTarga(const std::string& path, Picture& picture) {
    std::ifstream in(path, std::ios::binary);
    unsigned char header[18];
    // Byte 2 is the image type, 2 being uncompressed true colour, and byte 16 the bits per pixel.
    // Any other kind is turned down here, as the loop below reads three plain bytes per pixel.
    if (!in.read(reinterpret_cast<char*>(header), sizeof header) || header[2] != 2 ||
        header[16] != 24) {
        return false;
    }
    // Sizes are stored low byte first: the bytes 44 and 1 make 44 + 256 = 300.
    picture.width = header[12] | header[13] << 8;
    picture.height = header[14] | header[15] << 8;
    // This bit tells whether the rows are stored from the top. Without it the first row in the
    // file is the lowest, so at height 120 row 0 goes to y 119.
    const bool topDown = (header[17] & 0x20) != 0;
    // Byte 0 is the length of an identification field between the header and the pixels. Left
    // unread, it would shift every colour after it.
    in.ignore(header[0]);
    picture.pixels.assign(static_cast<std::size_t>(picture.width) * picture.height, 0);
    for (int row = 0; row < picture.height; ++row) {
        const int y = topDown ? row : picture.height - 1 - row;
        for (int x = 0; x < picture.width; ++x) {
            unsigned char bgr[3];
            // A file cut short fails here, with picture already sized and partly filled, so
            // callers must look at the result before using it.
            if (!in.read(reinterpret_cast<char*>(bgr), 3)) {
                return false;
            }
            picture.pixels[static_cast<std::size_t>(y) * picture.width + x] =
                bgr[2] << 16 | bgr[1] << 8 | bgr[0];
        }
    }
    return true;
}

// Keeps its own copy of the latest frame. Each Present replaces the one before, so after two calls
// of Render the picture is the second frame.
class Capture : public R3dPresenter {
public:
    void Present(const std::uint32_t* data, int w, int h, int strideBytes) override {
        picture.width = w;
        picture.height = h;
        picture.pixels.clear();
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // The stride is in bytes and may be longer than the visible row, so rows are
                // stepped by it and not by w. The mask drops the top byte, which the pixels from
                // ReadTarga leave at zero.
                picture.pixels.push_back(data[y * (strideBytes / 4) + x] & 0xFFFFFF);
            }
        }
    }
    Picture picture;
};

// One channel above 24 is enough. The ambient grey of 77 passes, so the unlit side of the model
// counts as model, while 0x181818 still counts as background.
bool IsModel(std::uint32_t rgb) {
    return ((rgb >> 16) & 0xFF) > 24 || ((rgb >> 8) & 0xFF) > 24 || (rgb & 0xFF) > 24;
}

struct Comparison {
    int agree = 0;                       // pixels where both show the model or both the background
    int modelPixels = 0;                 // in our picture
    // Starts at the largest possible difference, so two pictures with no model pixel in common
    // fail the limit instead of passing with zero.
    double meanColourDifference = 255.0; // per channel, where both show the model
    int bothModel = 0;
    int greyMismatches = 0; // where both show the model: red or green more than 1 apart
};

// Walks both pictures by the size of ours, so theirs must be at least as large. With mirrorTheirs,
// x 0 is paired with x 159 at width 160.
Comparison Compare(const Picture& ours, const Picture& theirs, bool mirrorTheirs) {
    Comparison c;
    int bothModel = 0;
    long long difference = 0;
    for (int y = 0; y < ours.height; ++y) {
        for (int x = 0; x < ours.width; ++x) {
            const std::uint32_t p = ours.At(x, y);
            const std::uint32_t q = theirs.At(mirrorTheirs ? ours.width - 1 - x : x, y);
            const bool a = IsModel(p), b = IsModel(q);
            c.agree += a == b;
            c.modelPixels += a;
            if (a && b) {
                ++bothModel;
                // Red and green are the grey ambient alone (0.3, 77 of 255) under a blue
                // diffuse colour: the same wherever the light falls, so they show the
                // gamma alone.
                for (int shift : {8, 16}) {
                    if (std::abs(static_cast<int>((p >> shift) & 0xFF) -
                                 static_cast<int>((q >> shift) & 0xFF)) > 1) {
                        ++c.greyMismatches;
                        // Leaves after the first channel that differs, so a pixel counts once even
                        // when both are off.
                        break;
                    }
                }
                for (int shift : {0, 8, 16}) {
                    difference += std::abs(static_cast<int>((p >> shift) & 0xFF) -
                                           static_cast<int>((q >> shift) & 0xFF));
                }
            }
        }
    }
    c.bothModel = bothModel;
    if (bothModel > 0) {
        // Averaged over the three channels: a single shared pixel that is off by 3, 0 and 3 gives
        // 6 / 3 = 2.
        c.meanColourDifference = static_cast<double>(difference) / (3.0 * bothModel);
    }
    return c;
}

TEST(PovRender, RenderedSceneMatchesTheWorkViewsPicture) {
    const std::string povray = FindOnPath("povray");
    if (povray.empty()) {
        GTEST_SKIP() << "povray is not installed; scripts/setup installs it";
    }
    LObjectList list;
    list.Add(MakeDefaultBlob());
    list.RetessellateAll();

    // The work view's own frame, turned by the Rotate tool's kind of transform.
    Capture capture;
    WorkViewScene scene(list, &capture);
    // With tracking on, Render may select a field by itself and draw its marker over the model,
    // and the picture would then hold lines that are no part of the shape.
    scene.autoFieldTracking = 0;
    // Both values move together, and the exported view below gets the same -7, so the two cameras
    // stand in the same place.
    scene.viewDistance = scene.cameraPosition[2] = -7.0f;
    // The first frame creates the graphics context that takes the transform. The second is drawn
    // with the same size and origin, because a moved origin would rebuild the context and could
    // lose the rotation.
    scene.Render(kWidth, kHeight, WorkViewScene::RememberedOrigin());
    float transform[16];
    G3dRotateMatrix(40.0f, 1.0f, 2.0f, 0.5f, transform);
    G3dSetTransform(scene.graphicsContext, transform);
    scene.Render(kWidth, kHeight, WorkViewScene::RememberedOrigin());
    const Picture ours = capture.picture;
    ASSERT_EQ(ours.width, kWidth);

    PovView view;
    view.cameraPosition[2] = -7.0f;
    view.width = kWidth;
    view.height = kHeight;
    std::copy(transform, transform + 16, view.transform);
    const std::string folder = ::testing::TempDir();
    const std::string scenePath = folder + "/pebble_pov_render.pov";
    const std::string picturePath = folder + "/pebble_pov_render.tga";
    {
        // The block closes the stream, so the whole scene is on disk before POV-Ray opens it.
        std::ofstream out(scenePath, std::ios::binary);
        ASSERT_TRUE(WritePovScene(out, list, view).ok);
    }
    const std::string log = folder + "/pebble_pov_render.log";
    // A picture left by an earlier run could otherwise be read as the result of this one.
    std::remove(picturePath.c_str());
    ASSERT_EQ(RunProgram(povray,
                         PovRenderArguments(scenePath, picturePath, kWidth, kHeight, 9, false),
                         folder, log),
              0)
        << "see " << log;
    std::ifstream logIn(log);
    const std::string logText((std::istreambuf_iterator<char>(logIn)), {});
    // A warning does not have to change the exit status, so the log is searched for it separately.
    EXPECT_EQ(logText.find("Parse Warning"), std::string::npos) << logText;
    PovOutputReader output;
    output.Add(logText);
    output.Finish();
    EXPECT_TRUE(output.Summary().finished) << logText;
    EXPECT_FALSE(output.Summary().failed) << output.Summary().errors;
    // POV-Ray reports its progress every so often, so under load the last report may
    // come before the last rows: the total is exact, the count done so far is not.
    EXPECT_EQ(output.Summary().totalPixels, kWidth * kHeight);
    EXPECT_GT(output.Summary().renderedPixels, 0);
    EXPECT_LE(output.Summary().renderedPixels, kWidth * kHeight);
    Picture theirs;
    ASSERT_TRUE(ReadTarga(picturePath, theirs));
    ASSERT_EQ(theirs.width, kWidth);
    ASSERT_EQ(theirs.height, kHeight);

    const Comparison same = Compare(ours, theirs, false);
    const int total = kWidth * kHeight;
    // The model must cover between 1920 and 17280 pixels. In an almost empty or almost full view
    // the agreement below would be high whatever the shape.
    EXPECT_GT(same.modelPixels, total / 10) << "the model should fill a good part of the view";
    EXPECT_LT(same.modelPixels, total * 9 / 10);
    // 98 percent is 18816 of 19200 pixels, which leaves 384 to differ, for instance along the
    // outline.
    EXPECT_GE(same.agree, total * 98 / 100) << same.agree << " of " << total << " pixels agree";
    EXPECT_LT(same.meanColourDifference, 3.0) << "mean colour difference per channel";
    // POV-Ray at its own default gamma (the arguments name none) gives the work view's
    // colours: a scene in linear light would brighten 77 to 149.
    EXPECT_LE(same.greyMismatches, same.bothModel / 100)
        << same.greyMismatches << " of " << same.bothModel << " model pixels";
    // The measure tells a mirrored picture (a handedness slip) from a matching one.
    EXPECT_LT(Compare(ours, theirs, true).agree, total * 95 / 100);
}

// The work view's picture of list and POV-Ray's of its scene, seen from the same place.
void BothPictures(const std::string& povray, LObjectList& list, const std::string& name,
                  Picture& ours, Picture& theirs) {
    // Leaves the orientation at its default on both sides, so one frame is enough. The ASSERT
    // macros return from this helper only, not from the calling test, which has to check the
    // pictures itself before relying on them.
    Capture capture;
    WorkViewScene scene(list, &capture);
    scene.autoFieldTracking = 0;
    scene.viewDistance = scene.cameraPosition[2] = -7.0f;
    scene.Render(kWidth, kHeight, WorkViewScene::RememberedOrigin());
    ours = capture.picture;

    PovView view;
    view.cameraPosition[2] = -7.0f;
    view.width = kWidth;
    view.height = kHeight;
    const std::string folder = ::testing::TempDir();
    const std::string scenePath = folder + "/" + name + ".pov";
    const std::string picturePath = folder + "/" + name + ".tga";
    {
        std::ofstream out(scenePath, std::ios::binary);
        ASSERT_TRUE(WritePovScene(out, list, view).ok);
    }
    const std::string log = folder + "/" + name + ".log";
    std::remove(picturePath.c_str());
    ASSERT_EQ(RunProgram(povray,
                         PovRenderArguments(scenePath, picturePath, kWidth, kHeight, 9, false),
                         folder, log),
              0)
        << "see " << log;
    std::ifstream logIn(log);
    const std::string logText((std::istreambuf_iterator<char>(logIn)), {});
    EXPECT_EQ(logText.find("Parse Warning"), std::string::npos) << logText;
    ASSERT_TRUE(ReadTarga(picturePath, theirs));
}

// Pixels where red clearly leads green, and the other way round.
void CountColours(const Picture& picture, int& reddish, int& greenish) {
    // The lead of 60 keeps greys and dark shades out of both counts. At full strength, 0xFF3030
    // leads by 255 - 48 = 207 and 0x30D030 by 208 - 48 = 160.
    reddish = greenish = 0;
    for (std::uint32_t p : picture.pixels) {
        const int r = static_cast<int>((p >> 16) & 0xFF), g = static_cast<int>((p >> 8) & 0xFF);
        reddish += r > g + 60;
        greenish += g > r + 60;
    }
}

TEST(PovRender, TwoColouredBlobShowsBothColoursAsTheWorkViewDoes) {
    const std::string povray = FindOnPath("povray");
    if (povray.empty()) {
        GTEST_SKIP() << "povray is not installed; scripts/setup installs it";
    }
    LObjectList list;
    auto blob = std::make_unique<LBlob>(2.0f);
    // The fields lie at equal distances on either side of x 0 with equal strengths, one red and
    // one green, so each colour should take a fair share of the view.
    blob->AddField(-0.7f, 0, 0, 1, 1, 1, 1, 0xFF3030);
    blob->AddField(0.7f, 0, 0, 1, 1, 1, 1, 0x30D030);
    blob->SetParameters(0, 0.08f, 30, 0, 0, 0);
    list.Add(std::move(blob));
    list.RetessellateAll();
    Picture ours, theirs;
    BothPictures(povray, list, "pebble_pov_two_colours", ours, theirs);
    // Stops the test when BothPictures gave up early: theirs then still has its starting size of 0
    // by 0, and Compare would read outside it.
    ASSERT_EQ(theirs.width, kWidth);
    ASSERT_EQ(theirs.height, kHeight);
    int oursRed = 0, oursGreen = 0, theirsRed = 0, theirsGreen = 0;
    CountColours(ours, oursRed, oursGreen);
    CountColours(theirs, theirsRed, theirsGreen);
    const int total = kWidth * kHeight;
    // At least 641 pixels of each colour. The two comparisons after this would also hold if
    // neither picture showed any colour at all.
    EXPECT_GT(theirsRed, total / 30);
    EXPECT_GT(theirsGreen, total / 30);
    // The tolerance follows our own count: with 2000 red pixels, theirs may have from 1800 to
    // 2200.
    EXPECT_NEAR(theirsRed, oursRed, oursRed / 10);
    EXPECT_NEAR(theirsGreen, oursGreen, oursGreen / 10);
    const Comparison same = Compare(ours, theirs, false);
    EXPECT_GE(same.agree, total * 98 / 100);
    EXPECT_LT(same.meanColourDifference, 4.0) << "mean colour difference per channel";
}

TEST(PovRender, ErrorsPovRayReportsAreReadFromItsOutput) {
    const std::string povray = FindOnPath("povray");
    if (povray.empty()) {
        GTEST_SKIP() << "povray is not installed; scripts/setup installs it";
    }
    const std::string folder = ::testing::TempDir();
    const std::string scenePath = folder + "/pebble_pov_broken.pov";
    {
        std::ofstream out(scenePath);
        // The misspelt colr makes the parse fail, and it stands on the second line, the number
        // expected below.
        out << "camera { location <0, 0, -5> }\nsphere { <0, 0, 0>, 1 pigment { colr rgb 1 } }\n";
    }
    const std::string log = folder + "/pebble_pov_broken.log";
    const std::string picturePath = folder + "/pebble_pov_broken.tga";
    // The last check needs the picture to be absent, so one from an earlier run has to go first.
    std::remove(picturePath.c_str());
    // The exit status is left aside here; the test is about what PovOutputReader finds in the log.
    RunProgram(povray, PovRenderArguments(scenePath, picturePath, 40, 30, 9, false), folder, log);
    std::ifstream logIn(log);
    PovOutputReader output;
    output.Add(std::string((std::istreambuf_iterator<char>(logIn)), {}));
    output.Finish();
    EXPECT_TRUE(output.Summary().failed);
    EXPECT_NE(output.Summary().errors.find("line 2: Parse Error"), std::string::npos)
        << output.Summary().errors;
    ASSERT_FALSE(output.Summary().places.empty()) << output.Summary().errors;
    const std::string& file = output.Summary().places[0].file;
    // Only the last part of the path is compared, as the report may include the folder. Without a
    // slash, rfind gives npos, and npos + 1 wraps to 0, which keeps the whole name.
    EXPECT_EQ(file.substr(file.rfind('/') + 1), "pebble_pov_broken.pov") << file;
    EXPECT_EQ(output.Summary().places[0].line, 2);
    EXPECT_NE(access(picturePath.c_str(), F_OK), 0) << "no picture for a scene that failed";
}

TEST(PovRender, AnErrorInAnIncludedFileIsPlacedInThatFileRelativeToTheWorkingFolder) {
    const std::string povray = FindOnPath("povray");
    if (povray.empty()) {
        GTEST_SKIP() << "povray is not installed; scripts/setup installs it";
    }
    const std::string folder = ::testing::TempDir() + "/pebble_pov_include";
    // The folder may remain from an earlier run. mkdir then fails without harm, and the files
    // below are written over.
    mkdir(folder.c_str(), 0700);
    mkdir((folder + "/parts").c_str(), 0700);
    {
        std::ofstream inc(folder + "/parts/bad.inc");
        inc << "#declare A = 1;\n\n\nbox { 0, 1 pigment { colr rgb 1 } }\n";
        std::ofstream scene(folder + "/scene.pov");
        // The include path is relative and is resolved from the working folder that RunProgram
        // switches to.
        scene << "camera { location <0, 0, -5> }\n#include \"parts/bad.inc\"\n";
    }
    const std::string log = folder + "/run.log";
    RunProgram(povray,
               PovScriptRenderArguments(folder + "/scene.pov", folder + "/out.tga", 40, 30, 9),
               folder, log);
    std::ifstream logIn(log);
    PovOutputReader output;
    output.Add(std::string((std::istreambuf_iterator<char>(logIn)), {}));
    output.Finish();
    EXPECT_TRUE(output.Summary().failed);
    ASSERT_FALSE(output.Summary().places.empty()) << output.Summary().errors;
    // Compared whole, unlike the test above: the place must keep the path as the include line
    // wrote it, with no folder put in front.
    EXPECT_EQ(output.Summary().places[0].file, "parts/bad.inc");
    EXPECT_EQ(output.Summary().places[0].line, 4);
    EXPECT_NE(output.Summary().places[0].text.find("Parse Error"), std::string::npos);
    // The word comes from the detail of the message, so finding it beside Parse Error shows that a
    // message broken over several log lines ends up in one text.
    EXPECT_NE(output.Summary().places[0].text.find("colr"), std::string::npos)
        << "the wrapped part is joined: " << output.Summary().places[0].text;
}

} // namespace
