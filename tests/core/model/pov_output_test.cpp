// Reading POV-Ray's console text: progress, errors and warnings with their wrapped lines,
// and the end.

#include "core/model/pov_output.h"

#include <gtest/gtest.h>

namespace {

// Only complete lines count, and a carriage return ends one just as a newline does. The first
// piece stops inside "pixels", so the reader has to keep "Rendered 1024 of 3072 pix" until the
// next piece completes it. The second piece then holds two line ends, and the later count, 2560,
// replaces 1024.
TEST(PovOutput, ProgressLinesEndedByCarriageReturnsGiveTheLastCount) {
    PovOutputReader reader;
    // Pieces cut in the middle of a line, as a pipe delivers them.
    reader.Add("==== [Rendering...] ====\nRendered 1024 of 3072 pix");
    reader.Add("els (33%)\rRendered 2560 of 3072 pixels (83%)\r");
    EXPECT_EQ(reader.Summary().renderedPixels, 2560);
    EXPECT_EQ(reader.Summary().totalPixels, 3072);
    EXPECT_FALSE(reader.Summary().finished);
    // The closing line comes without a line end, so Finish() is called before the summary is read
    // again.
    reader.Add("Rendered 3072 of 3072 pixels (100%)\nPOV-Ray finished");
    reader.Finish();
    EXPECT_TRUE(reader.Summary().finished);
    EXPECT_FALSE(reader.Summary().failed);
    EXPECT_EQ(reader.Summary().errors, "");
}

// A line that starts with a blank continues the message before it: the newline goes and the blank
// stays, which gives "undeclared identifier" with one space. The warning on the same source line
// must not show up among the errors, while the fatal line and "Render failed" do, each on a line
// of its own.
TEST(PovOutput, ParseErrorsAreCollectedWithTheirWrappedLines) {
    PovOutputReader reader;
    reader.Add("==== [Parsing...] ====\n"
               "File 'bad.pov' line 2: Parse Warning: Pigment type unspecified.\n"
               "File 'bad.pov' line 2: Parse Error: No matching } in 'pigment', undeclared\n"
               " identifier 'colr' found instead\n"
               "Fatal error in parser: Cannot parse input.\n"
               "Render failed\n");
    const PovOutputSummary& s = reader.Summary();
    EXPECT_TRUE(s.failed);
    EXPECT_FALSE(s.finished);
    EXPECT_EQ(s.errors, "File 'bad.pov' line 2: Parse Error: No matching } in 'pigment', "
                        "undeclared identifier 'colr' found instead\n"
                        "Fatal error in parser: Cannot parse input.\n"
                        "Render failed");
}

TEST(PovOutput, ErrorsWithAPlaceGiveTheirFileLineAndWholeText) {
    PovOutputReader reader;
    // POV-Ray 3.7's text for an error in an included file, a warning before it.
    reader.Add("File 'inc/bad.inc' line 2: Parse Warning: Pigment type unspecified or not 1st\n"
               " item.\n"
               "File 'inc/bad.inc' line 2: Parse Error: No matching } in 'pigment', undeclared\n"
               " identifier 'colr' found instead\n"
               "Fatal error in parser: Cannot parse input.\nRender failed\n");
    const std::vector<PovErrorPlace>& places = reader.Summary().places;
    // Asserted rather than expected, because the lines below index places[0]. Of the three error
    // lines only the one with a file prefix gives a place.
    ASSERT_EQ(places.size(), 1u) << "warnings name no place to go to";
    EXPECT_EQ(places[0].file, "inc/bad.inc");
    EXPECT_EQ(places[0].line, 2);
    EXPECT_EQ(
        places[0].text,
        "Parse Error: No matching } in 'pigment', undeclared identifier 'colr' found instead");
}

TEST(PovOutput, ThePlaceOfAnErrorLineIsReadWhateverTheFileIsCalled) {
    struct Case {
        const char* line;
        bool read;
        const char* file;
        int number;
    };
    const Case cases[] = {
        {"File '/tmp/a b/scene.pov' line 12: Parse Error: x", true, "/tmp/a b/scene.pov", 12},
        {"File 'it's.pov' line 3: Parse Error: x", true, "it's.pov", 3},
        {"File 'odd' line 9.pov' line 4: Parse Error: x", true, "odd' line 9.pov", 4},
        {"File 'x.pov' line 0: Parse Error: x", false, "", 0},
        {"File 'x.pov' line 99999999999: Parse Error", false, "", 0},
        {"File 'x.pov' line : Parse Error", false, "", 0},
        {"Parse Error: Cannot open input file.", false, "", 0},
        {"File 'x.pov", false, "", 0},
    };
    for (const Case& c : cases) {
        PovErrorPlace place;
        EXPECT_EQ(ReadPovErrorPlace(c.line, place), c.read) << c.line;
        // The file and number of a refused row are only fillers and are not compared.
        if (c.read) {
            EXPECT_EQ(place.file, c.file) << c.line;
            EXPECT_EQ(place.line, c.number) << c.line;
            EXPECT_EQ(place.text, "Parse Error: x") << c.line;
        }
    }
}

TEST(PovOutput, MissingInputIsAFailureThoughPovRayExitsWithZero) {
    PovOutputReader reader;
    reader.Add("Parse Error: Cannot open input file.\nFatal error in parser: Cannot parse "
               "input.\nRender failed\n");
    EXPECT_TRUE(reader.Summary().failed);
    EXPECT_TRUE(reader.Summary().fatal);
    // -1 means that no progress line was seen, which differs from a render that stands at 0
    // pixels.
    EXPECT_EQ(reader.Summary().renderedPixels, -1);
}

TEST(PovOutput, WarningsAreKeptApartAndNeverMakeAFailure) {
    struct Case {
        const char* name;
        const char* text;
        const char* warnings;
    };
    // "Possible Parse Error:" contains the words of a real error, so finding "Parse Error:"
    // somewhere in a line is not enough to call it one. The "----" line has no leading blank and
    // so ends the wrapped warning. In the last row the blank-led line follows a progress line, so
    // there is no open message for it to join.
    const Case cases[] = {
        {"a version 3.7 scene without assumed_gamma",
         "Possible Parse Error: assumed_gamma not specified in this POV-Ray 3.7 or later\n"
         " scene. Future versions of POV-Ray may consider this a fatal error.\n"
         "----\nParser Statistics\n",
         "Possible Parse Error: assumed_gamma not specified in this POV-Ray 3.7 or later"
         " scene. Future versions of POV-Ray may consider this a fatal error."},
        {"a warning with a place, then one without",
         "File 'm.pov' line 1: Parse Warning: No objects in scene.\n"
         "Parse Warning: This scene did not contain a #version directive.\n",
         "File 'm.pov' line 1: Parse Warning: No objects in scene.\n"
         "Parse Warning: This scene did not contain a #version directive."},
        {"a blank-led line after a progress line is no warning's",
         "Parse Warning: one\nRendered 10 of 20 pixels\n not wrapped\n", "Parse Warning: one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PovOutputReader reader;
        reader.Add(c.text);
        reader.Finish();
        EXPECT_FALSE(reader.Summary().failed);
        EXPECT_FALSE(reader.Summary().fatal);
        EXPECT_EQ(reader.Summary().errors, "");
        EXPECT_TRUE(reader.Summary().places.empty());
        EXPECT_EQ(reader.Summary().warnings, c.warnings);
    }
}

// A script's own #debug text may say "Error:"; only POV-Ray's last word ends a render.
TEST(PovOutput, OnlyPovRaysOwnFailureLinesMakeARunFatal) {
    PovOutputReader reader;
    // Only the fatal flag is checked here, so the test leaves open whether such a debug line
    // counts as an error or a failure.
    reader.Add("Error: my own debug line\nParser Statistics\nPOV-Ray finished\n");
    EXPECT_FALSE(reader.Summary().fatal);
    // The same reader goes on after "POV-Ray finished": a fatal line that arrives later must still
    // set the flag.
    reader.Add("Fatal error in parser: Cannot parse input.\n");
    EXPECT_TRUE(reader.Summary().fatal);
}

TEST(PovOutput, AnErrorAfterAWarningIsStillAnErrorWithItsPlace) {
    PovOutputReader reader;
    reader.Add("Possible Parse Error: assumed_gamma not specified in this POV-Ray 3.7 or later\n"
               " scene.\n"
               "File 'e.pov' line 5: Parse Error: No matching } in 'sphere', box found instead\n"
               "Fatal error in parser: Cannot parse input.\nRender failed\n");
    const PovOutputSummary& s = reader.Summary();
    EXPECT_TRUE(s.failed);
    EXPECT_TRUE(s.fatal);
    ASSERT_EQ(s.places.size(), 1u);
    EXPECT_EQ(s.places[0].line, 5);
    EXPECT_EQ(s.errors.find("assumed_gamma"), std::string::npos) << s.errors;
    EXPECT_NE(s.warnings.find("assumed_gamma"), std::string::npos);
}

} // namespace
