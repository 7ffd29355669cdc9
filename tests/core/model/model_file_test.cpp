// Model files: a model reads back bit for bit, and a damaged file is refused whole.

#include "core/model/model_file.h"
#include "sharing_models.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

const char* const kBlobHead = "PebbleYardModel 1\nblob\nname Blob\nshown 1\nthreshold 6\n"
                              "volume 0 0.37 20 0 0 0\ntranslation 0 0 0\nangles 0 0 0\n";

std::string Written(const LObjectList& list) {
    std::ostringstream out;
    EXPECT_TRUE(WriteModel(out, list).ok);
    return out.str();
}

TEST(ModelFile, SeveralObjectsReadBackBitForBitWithTheSameTriangles) {
    LObjectList saved;
    sharing::BuildSeveralObjects(saved);
    const std::string text = Written(saved);
    EXPECT_EQ(text.rfind("PebbleYardModel 2\n", 0), 0u);

    LObjectList reopened;
    reopened.Add(MakeDefaultBlob()); // replaced by the file's objects
    std::istringstream in(text);
    const ModelFileResult read = ReadModel(in, reopened);
    ASSERT_TRUE(read.ok) << read.message;
    ASSERT_EQ(reopened.Count(), 4);
    EXPECT_TRUE(ModelContent::Take(reopened) == ModelContent::Take(saved));
    EXPECT_EQ(reopened.At(1)->IsShown(), 0);
    // Outer spaces, a backslash and a line break have to survive a format that keeps a name on one
    // line, so the name cannot be written just as it is.
    EXPECT_EQ(reopened.At(2)->name, "  left \\ arm\nsecond line ");
    auto* blob = dynamic_cast<LBlob*>(reopened.At(0));
    ASSERT_NE(blob, nullptr);
    EXPECT_EQ(blob->FieldAt(0)->owner, blob);
    // A blob's lines give its fields but no sum, so the sum has to be worked out again from the
    // strengths that were read.
    EXPECT_FLOAT_EQ(blob->StrengthSum(), 5.4f);

    saved.RetessellateAll();
    reopened.RetessellateAll();
    EXPECT_GT(saved.At(0)->triangles->Count(), 100);
    EXPECT_EQ(saved.At(3)->triangles->Count(), 2);
    for (int n = 0; n < saved.Count(); ++n) {
        EXPECT_TRUE(sharing::SameTriangles(*saved.At(n)->triangles, *reopened.At(n)->triangles))
            << "object " << n;
    }
    EXPECT_EQ(Written(reopened), text);
}

// The first field's seven numbers all differ, so one read into the wrong place shows: 1 2 3 go to
// location, 4 to strength and 5 6 7 to distortion. A version 1 line ends there, and the reader
// supplies the colour and the adding kind.
TEST(ModelFile, VersionOneFieldsReadAsAddingFieldsOfTheDefaultColour) {
    const std::string text = std::string(kBlobHead) + "fields 2\nfield 1 2 3 4 5 6 7\n"
                                                      "field -1 0 0 1 1 1 1\nend\nobjects 1\n";
    LObjectList list;
    std::istringstream in(text);
    const ModelFileResult read = ReadModel(in, list);
    ASSERT_TRUE(read.ok) << read.message;
    auto* blob = dynamic_cast<LBlob*>(list.At(0));
    ASSERT_NE(blob, nullptr);
    ASSERT_EQ(blob->FieldCount(), 2);
    const LField& f = *blob->FieldAt(0);
    EXPECT_EQ(f.location[2], 3.0f);
    EXPECT_EQ(f.strength, 4.0f);
    EXPECT_EQ(f.distortion[2], 7.0f);
    EXPECT_EQ(f.colour, kDefaultFieldColour);
    EXPECT_FALSE(f.carves);
    EXPECT_FALSE(blob->FieldAt(1)->carves);
}

TEST(ModelFile, ColoursAndCarvingRoundTrip) {
    LObjectList saved;
    auto blob = std::make_unique<LBlob>(4.0f);
    blob->AddField(0, 0, 0, 1, 1, 1, 1, 0xFF8000, false);
    blob->AddField(0.5f, 0, 0, 0.2f, 1, 1, 1, 0x00a0FF, true);
    saved.Add(std::move(blob));
    const std::string text = Written(saved);
    EXPECT_NE(text.find("field 0 0 0 1 1 1 1 #ff8000 add\n"), std::string::npos) << text;
    // Colours are written as six lower-case digits with leading zeros kept, so 0x00a0FF becomes
    // #00a0ff, and 0.2f is written as 0.2, not as a longer decimal.
    EXPECT_NE(text.find("field 0.5 0 0 0.2 1 1 1 #00a0ff carve\n"), std::string::npos) << text;
    LObjectList reopened;
    std::istringstream in(text);
    ASSERT_TRUE(ReadModel(in, reopened).ok);
    EXPECT_TRUE(ModelContent::Take(reopened) == ModelContent::Take(saved));
    auto* back = dynamic_cast<LBlob*>(reopened.At(0));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->FieldAt(1)->colour, 0x00a0FFu);
    EXPECT_TRUE(back->FieldAt(1)->carves);
    EXPECT_FALSE(back->FieldAt(0)->carves);
}

// No header is asked for here, while a header with nothing after it is refused as cut short. The
// read counts as a good one, so the blob already in the list goes.
TEST(ModelFile, EmptyOrBlankFileHoldsNoObjects) {
    for (const char* text : {"", "\n\n", "  \r\n"}) {
        LObjectList list;
        list.Add(MakeDefaultBlob());
        std::istringstream in(text);
        EXPECT_TRUE(ReadModel(in, list).ok);
        EXPECT_EQ(list.Count(), 0);
    }
}

TEST(ModelFile, CrLfLinesAndBlankLinesBetweenObjectsAreRead) {
    LObjectList saved;
    saved.Add(MakeDefaultBlob());
    saved.Add(MakeDefaultBlob());
    std::string text = Written(saved);
    std::string crlf;
    for (char c : text) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    // With two-character line ends the header takes 19 characters, so the first "blob" stands at
    // 19 and a search from 30 finds the second object; "name Blob" does not match because of its
    // capital. The blank lines thus land between the objects, not inside one.
    crlf.insert(crlf.find("blob", 30), "\r\n\r\n");
    LObjectList list;
    std::istringstream in(crlf);
    const ModelFileResult read = ReadModel(in, list);
    ASSERT_TRUE(read.ok) << read.message;
    EXPECT_TRUE(ModelContent::Take(list) == ModelContent::Take(saved));
}

struct Damage {
    const char* name;
    std::string text;
    const char* message;
};

TEST(ModelFile, DamagedFilesAreRefusedWithTheLineAndLeaveTheListAlone) {
    const std::string head = kBlobHead;
    const Damage cases[] = {
        {"another format", "P6\n3 3\n", "line 1: not a Pebble Yard model file"},
        {"newer version", "PebbleYardModel 3\n", "line 1: model file version 3 is not one"},
        {"field short of numbers", head + "fields 1\nfield 1 2 3 4 5 6\nend\n",
         "line 10: expected 7 numbers for a field"},
        {"field number unreadable", head + "fields 1\nfield 1 2 3 4 5 6 x7\nend\n",
         "line 10: \"x7\" is not a number"},
        {"fewer fields than counted", head + "fields 2\nfield 1 2 3 4 5 6 7\nend\n",
         "line 11: expected \"field\""},
        {"file cut inside a blob", head + "fields 3\nfield 1 2 3 4 5 6 7\n",
         "line 10: the file ends where \"field\" was expected"},
        {"huge field count, no fields", head + "fields 2000000000\n",
         "line 9: the file ends where \"field\" was expected"},
        {"negative count", head + "fields -1\n", "line 9: expected one count after \"fields\""},
        {"missing end", head + "fields 0\nblob\n", "line 10: expected \"end\""},
        {"unknown object", "PebbleYardModel 1\nsphere\n",
         "line 2: expected \"blob\", \"mesh\" or the closing \"objects\" line"},
        {"cut between objects", head + "fields 0\nend\n",
         "line 10: the file ends before its closing \"objects\" line (it was cut short)"},
        {"header alone", "PebbleYardModel 1\n", "line 1: the file ends before its closing"},
        {"object count wrong", head + "fields 0\nend\nobjects 2\n",
         "line 11: the file holds 1 objects, its last line says 2"},
        {"text after the close", head + "fields 0\nend\nobjects 1\nblob\n",
         "line 12: text after the closing \"objects\" line"},
        {"shown flag 2", "PebbleYardModel 1\nblob\nname B\nshown 2\n",
         "line 4: the shown flag must be 0 or 1"},
        {"volume short", "PebbleYardModel 1\nblob\nname B\nshown 1\nthreshold 6\nvolume 0 0.37\n",
         "line 6: expected decompose, cell size, bounds and a start point"},
        {"bad escape", "PebbleYardModel 1\nblob\nname a\\tb\n", "line 3: unknown escape"},
        {"version 2 field without its colour",
         "PebbleYardModel 2" + head.substr(17) + "fields 1\nfield 1 2 3 4 5 6 7\nend\n",
         "line 10: expected 7 numbers, a colour and \"add\" or \"carve\" for a field"},
        {"version 2 colour unreadable",
         "PebbleYardModel 2" + head.substr(17) + "fields 1\nfield 1 2 3 4 5 6 7 #12345g add\nend\n",
         "line 10: \"#12345g\" is not a colour"},
        {"version 2 neither add nor carve",
         "PebbleYardModel 2" + head.substr(17) + "fields 1\nfield 1 2 3 4 5 6 7 #123456 cut\nend\n",
         "line 10: a field must be \"add\" or \"carve\""},
        {"mesh triangle short",
         "PebbleYardModel 1\nmesh\nname M\nshown 1\nsource m.off\ntranslation 0 0 0\n"
         "angles 0 0 0\ntriangles 1\ntriangle 1 2 3\nend\n",
         "line 9: expected 18 numbers for a triangle"},
    };
    for (const Damage& c : cases) {
        LObjectList list;
        // The address is kept, not just the content: a refused read must leave this very object in
        // the list, even where the damage comes after a whole blob has been read.
        const LObject* sentinel = list.Add(MakeDefaultBlob());
        std::istringstream in(c.text);
        const ModelFileResult read = ReadModel(in, list);
        EXPECT_FALSE(read.ok) << c.name;
        EXPECT_EQ(read.message.rfind(c.message, 0), 0u) << c.name << ": " << read.message;
        ASSERT_EQ(list.Count(), 1) << c.name;
        EXPECT_EQ(list.At(0), sentinel) << c.name;
    }
}

// A plain LObject is neither blob nor mesh. It stands second, behind a blob that could be written,
// so the empty output shows that kinds are checked before the first byte goes out.
TEST(ModelFile, AnObjectKindFilesDoNotHoldIsRefusedBeforeAnythingIsWritten) {
    LObjectList list;
    list.Add(MakeDefaultBlob());
    list.Add(std::make_unique<LObject>());
    std::ostringstream out;
    const ModelFileResult written = WriteModel(out, list);
    EXPECT_FALSE(written.ok);
    EXPECT_EQ(written.message, "object 2 is of a kind that model files do not hold");
    EXPECT_TRUE(out.str().empty());
}

} // namespace
