// Numbers shown and read in the C conventions under a comma-decimal locale: the formatting
// matches printf and the reading matches atof as they behave in the C locale (a number
// box also takes a comma for the point), and the object list's line for a blob keeps its
// points.

#include "support/comma_locale.h"

#include "core/model/blob.h"
#include "core/model/float_text.h"
#include "core/model/model_file.h"
#include "core/model/object_list.h"
#include "core/model/pov_export.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Inputs that tell a C-locale reader apart from a locale-bound or stricter one. "0,2" must read as
// 0, since the comma ends the number, and "1e" as 1, since an exponent without digits is not part
// of it. The 400 zeros make a value near 1e-401, which underflows to 0, while the last entry is
// about 1.2e329 and overflows to infinity.
const std::vector<std::string> kTyped = {
    "0.2",
    "0,2",
    "1.5abc",
    "  -3e2x",
    "abc",
    "",
    "+4",
    ".5",
    "-.5e1",
    "1e",
    "1e+",
    "- 3",
    "+-5",
    "0x1A",
    "0x.8p1",
    "12.5.3",
    "1e999",
    "-1e999",
    "1e-999",
    "inf",
    "-INF",
    "nan",
    "4.9e-324",
    "0." + std::string(400, '0') + "1",
    "123456789012345678901234567890e300",
};

TEST(NumberText, ReadsAsAtofDoesInTheCLocale) {
    double expected[std::size(kTyped)];
    for (std::size_t i = 0; i < std::size(kTyped); ++i) {
        // All expectations are taken before CommaLocale exists: under a comma locale atof would
        // stop at the point and turn "0.2" into 0.
        expected[i] = std::atof(kTyped[i].c_str()); // the tests run in the C locale
    }
    CommaLocale german;
    ASSERT_COMMA_LOCALE(german);
    for (std::size_t i = 0; i < std::size(kTyped); ++i) {
        SCOPED_TRACE(kTyped[i]);
        const double read = ReadLeadingNumber(kTyped[i]);
        // NaN is unequal even to itself, so it cannot go through EXPECT_EQ.
        if (std::isnan(expected[i])) {
            EXPECT_TRUE(std::isnan(read));
        } else {
            EXPECT_EQ(read, expected[i]);
            // 0.0 == -0.0 holds, so the sign is compared apart; "- 3" has to give a positive zero.
            EXPECT_EQ(std::signbit(read), std::signbit(expected[i]));
        }
    }
}

// A number box reads a comma as the decimal point in a text that has no point; every
// other text reads as atof reads it.
TEST(NumberText, TypedCommaStandsForThePointOnlyWithoutOne) {
    struct Case {
        const char* typed;
        double read;
    };
    const Case cases[] = {
        {"0,2", 0.2},   {"-0,25", -0.25}, {",5", 0.5},     {"1,5abc", 1.5},  {"1,2,3", 1.2},
        {"1.5,3", 1.5}, {"1,5.3", 1.0},   {"1.5abc", 1.5}, {"2e1,5", 20.0},  {"1,5e2", 150.0},
        {"abc", 0.0},   {",", 0.0},       {"", 0.0},       {"  3,75", 3.75},
    };
    CommaLocale german;
    ASSERT_COMMA_LOCALE(german);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(ReadTypedNumber(c.typed), c.read);
    }
    EXPECT_EQ(WithDecimalPoint("0,2"), "0.2");
    EXPECT_EQ(WithDecimalPoint("1.5,3"), "1.5,3") << "a text with a point keeps its commas";
}

TEST(NumberText, FormatsAsPrintfDoesInTheCLocale) {
    const double values[] = {0.37, 0.0, -0.39, 2.0 / 3.0, 1234.5678, -0.004, 1e20, 1e-7};
    char fixed[std::size(values)][64];
    char general[std::size(values)][64];
    for (std::size_t i = 0; i < std::size(values); ++i) {
        std::snprintf(fixed[i], sizeof fixed[i], "%6.2f", values[i]);
        std::snprintf(general[i], sizeof general[i], "%.9g", values[i]);
    }
    CommaLocale german;
    ASSERT_COMMA_LOCALE(german);
    for (std::size_t i = 0; i < std::size(values); ++i) {
        // FormatFixed takes the decimals first and then the minimum width, so (0.37, 2, 6) gives
        // "0.37" behind two spaces, as %6.2f does.
        EXPECT_EQ(FormatFixed(values[i], 2, 6), fixed[i]);
        EXPECT_EQ(FormatGeneral(values[i], 9), general[i]);
    }
    EXPECT_EQ(FormatFixed(0.37f, 6), "0.370000");
}

TEST(NumberText, ObjectListLineKeepsItsPoints) {
    CommaLocale german;
    ASSERT_COMMA_LOCALE(german);
    LBlob blob(6.0f);
    blob.translation[0] = 1.5f;
    blob.angles[2] = -90.0f;
    std::string line;
    blob.Describe(line);
    EXPECT_EQ(line, "Blob\t0(F)\t[Show]\tT<1.50,0.00,0.00> A<0.00,0.00,-90.00>");
}

TEST(NumberText, ModelFilesAndScenesKeepTheirPoints) {
    CommaLocale german;
    ASSERT_COMMA_LOCALE(german);
    LObjectList list;
    list.Add(MakeDefaultBlob());
    std::ostringstream model;
    ASSERT_TRUE(WriteModel(model, list).ok);
    EXPECT_NE(model.str().find("volume 0 0.37 20 "), std::string::npos) << model.str();
    EXPECT_NE(model.str().find("field 0.64 0.09 -0.39 1 1 1 1 #000066 add\n"), std::string::npos);
    std::istringstream back(model.str());
    LObjectList reread;
    ASSERT_TRUE(ReadModel(back, reread).ok);
    EXPECT_EQ(static_cast<const LBlob*>(reread.At(0))->cellSize, 0.37f);

    list.RetessellateAll();
    std::ostringstream scene;
    ASSERT_TRUE(WritePovScene(scene, list, PovView{}).ok);
    EXPECT_NE(scene.str().find("color rgb <0, 0, 0.571429>"), std::string::npos);
}

} // namespace
