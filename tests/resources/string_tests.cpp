// The string table: the quoted texts the program shows exactly, and the table's order,
// which the lookup relies on.
#include "resources/resource_ids.h"
#include "resources/resource_types.h"
#include "resources/tables.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Starts at 1 because each entry is compared with the one before it. Strictly less also rules out
// duplicate ids, of which a lookup could return only one.
TEST(Strings, TableIsStrictlySortedSoEveryEntryIsFound) {
    for (int i = 1; i < res::kStringTableCount; ++i) {
        EXPECT_LT(res::kStringTable[i - 1].id, res::kStringTable[i].id)
            << "entry " << i << " out of order";
    }
    for (int i = 0; i < res::kStringTableCount; ++i) {
        // With plain character pointers this compares addresses, not letters: the lookup must
        // return the table's own text.
        EXPECT_EQ(res::FindString(res::kStringTable[i].id), res::kStringTable[i].text);
    }
}

TEST(Strings, MissingNumbersAreNull) {
    // Numbers in gaps, such as 14 between 11 and 104, and a negative one must give null, not a
    // neighbouring text.
    for (int id : {0, 5, 14, 22, 100, 24330, 32768, 61441, 70000, -1}) {
        EXPECT_EQ(res::FindString(id), nullptr) << id;
    }
}

TEST(Strings, QuotedTextsAreExact) {
    struct Case {
        int id;
        const char* text;
    };
    const Case cases[] = {
        {32501, "--MOSS-3D Files--"},
        {10, "Imports a mesh: OBJ, STL, PLY, OFF or DXF"},
        {11, "Imports a \".DXF\" File"},
        {9, "Turns the cursor into the select tool"},
        {6, "Turns the cursor into the Sizer Tool."},
        {104, "Add a Field to first visible Blob."},
        {2009, "About the QB application"},
        {24310, "Quits QBApp and prompts to save the documents"},
        {24364, "Arranges iconic windows along bottom"},
        {32512, "Document already loaded."},
        {32530, "EXT|CAPS|NUM|SCRL|OVR|REC"},
        {32591, "'%s' not printed. %s."},
        {32592, "Out of memory"},
        {32593, "Out of disk space"},
        {32594, "Printing canceled"},
        {32595, "Printing aborted in Print Manager"},
        {32596, "Error encountered during print"},
        {32597, "Print Error"},
    };
    for (const Case& c : cases) {
        const char* text = res::FindString(c.id);
        // Fatal for this test, so the remaining rows are not checked once a text is missing.
        ASSERT_NE(text, nullptr) << c.id;
        EXPECT_STREQ(text, c.text) << c.id;
    }
}

TEST(Strings, BlankModeIndicatorsKeepTheLayout) {
    const std::string modes = res::FindString(res::kStrModeIndicators);
    const char* blankText = res::FindString(res::kStrModeIndicatorsBlank);
    ASSERT_NE(blankText, nullptr);
    const std::string blank = blankText;
    // Equal lengths keep blank[i] within range in the loop below.
    ASSERT_EQ(blank.size(), modes.size());
    for (size_t i = 0; i < modes.size(); ++i) {
        // Separators must stay at the same positions and everything else be a space: "EXT|CAPS"
        // needs three spaces, the bar and four spaces.
        EXPECT_EQ(blank[i], modes[i] == '|' ? '|' : ' ') << "at " << i;
    }
}

TEST(Strings, EveryHintOfTheCommandAndToolBarsExists) {
    for (int command : {24331, 24332, 24333, 24334, 24322, 24323, 24324, 24321, 24351, 24353, 24337,
                        24340, 2001, 23, 9, 8, 7, 6}) {
        const char* hint = res::FindString(command);
        ASSERT_NE(hint, nullptr) << command;
        // An empty text would pass the null check and yet show nothing.
        EXPECT_STRNE(hint, "") << command;
    }
}

} // namespace
