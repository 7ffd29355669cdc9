// Reading POV-Ray's console text: progress, errors with their wrapped lines, and the end.

#include "core/model/pov_output.h"

#include <gtest/gtest.h>

namespace {

TEST(PovOutput, ProgressLinesEndedByCarriageReturnsGiveTheLastCount) {
    PovOutputReader reader;
    // Pieces cut in the middle of a line, as a pipe delivers them.
    reader.Add("==== [Rendering...] ====\nRendered 1024 of 3072 pix");
    reader.Add("els (33%)\rRendered 2560 of 3072 pixels (83%)\r");
    EXPECT_EQ(reader.Summary().renderedPixels, 2560);
    EXPECT_EQ(reader.Summary().totalPixels, 3072);
    EXPECT_FALSE(reader.Summary().finished);
    reader.Add("Rendered 3072 of 3072 pixels (100%)\nPOV-Ray finished");
    reader.Finish();
    EXPECT_TRUE(reader.Summary().finished);
    EXPECT_FALSE(reader.Summary().failed);
    EXPECT_EQ(reader.Summary().errors, "");
}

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

TEST(PovOutput, MissingInputIsAFailureThoughPovRayExitsWithZero) {
    PovOutputReader reader;
    reader.Add("Parse Error: Cannot open input file.\nFatal error in parser: Cannot parse "
               "input.\nRender failed\n");
    EXPECT_TRUE(reader.Summary().failed);
    EXPECT_EQ(reader.Summary().renderedPixels, -1);
}

} // namespace
