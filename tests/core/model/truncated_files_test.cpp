// A file cut short anywhere is refused whole: no half model, no part of a mesh.

#include "core/model/dxf_import.h"
#include "core/model/model_file.h"
#include "core/model/off_import.h"
#include "sharing_models.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// Feeds ever longer prefixes of a complete text to the model, OFF and DXF readers and checks that
// they report failure. Each test also looks at what the reader left behind: an untouched list or
// no triangles. Fixtures are read in binary mode, so the cut positions are exact bytes on disk.
std::string FixtureText(const char* name) {
    std::ifstream in(std::string(PEBBLE_TEST_DATA_DIR "/mesh/") + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(TruncatedFiles, EveryCutOfAModelFileIsRefusedAndLeavesTheListAlone) {
    LObjectList saved;
    sharing::BuildSeveralObjects(saved);
    std::ostringstream out;
    ASSERT_TRUE(WriteModel(out, saved).ok);
    const std::string text = out.str();
    // Up to the last "end" less its final letter; the empty prefix is an empty file.
    for (std::size_t length = 1; length + 2 < text.size(); ++length) {
        LObjectList list;
        // The same pointer must still be in the list afterwards, which catches a reader that
        // clears the list first or adds a partial object.
        const LObject* sentinel = list.Add(MakeDefaultBlob());
        std::istringstream in(text.substr(0, length));
        ASSERT_FALSE(ReadModel(in, list).ok) << "cut after " << length << " bytes";
        ASSERT_EQ(list.Count(), 1);
        ASSERT_EQ(list.At(0), sentinel);
    }
}

TEST(TruncatedFiles, EveryCutOfTheOffCubeBeforeItsLastIndexIsRefused) {
    const std::string text = FixtureText("cube.off");
    ASSERT_EQ(text.substr(text.size() - 2), "7\n");
    // The longest prefix is three bytes short of the file, so it lacks the final 7. Cutting the
    // line end alone would leave all the indices in place.
    for (std::size_t length = 0; length + 2 < text.size(); ++length) {
        std::istringstream in(text.substr(0, length));
        const MeshImportResult r = ImportOff(in);
        ASSERT_FALSE(r.ok) << "cut after " << length << " bytes";
        ASSERT_TRUE(r.triangles.empty());
    }
}

TEST(TruncatedFiles, EveryCutOfTheDxfFixturesInsideTheirEntitiesIsRefused) {
    for (const char* name : {"faces.dxf", "polyface_cube.dxf"}) {
        const std::string text = FixtureText(name);
        const std::size_t entities = text.find("ENTITIES");
        const std::size_t close = text.find("ENDSEC", entities);
        ASSERT_NE(close, std::string::npos) << name;
        // The longest cut ends in "ENDS". A missing "ENTITIES" fails the assertion above too,
        // since a search starting at npos gives npos.
        for (std::size_t length = 0; length < close + 5; ++length) {
            std::istringstream in(text.substr(0, length));
            const MeshImportResult r = ImportDxf(in);
            ASSERT_FALSE(r.ok) << name << " cut after " << length << " bytes";
            ASSERT_TRUE(r.triangles.empty());
        }
    }
}

} // namespace
