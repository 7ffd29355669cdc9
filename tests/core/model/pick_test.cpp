/*
 * Checks how a line through the model selects a field, first within one blob and then across an
 * object list, and how the list hands new fields and volume parameters to its blobs. A field's
 * pick sphere depends on the strengths of its whole blob, so adding a field changes the radius of
 * the others. Field locations have x and y negated in model coordinates while z is kept, which is
 * why the lines aim at mirrored points. Hiding a blob takes it out of picking and of receiving
 * fields, but not out of tessellation or parameter changes.
 */
#include "core/model/blob.h"
#include "core/model/object_list.h"

#include <gtest/gtest.h>

namespace {

// A line along -z through the model point (x, y, 10): its point is at z = 10.
struct Line {
    float v[6];
};
// The direction has length 1, so a centre at height z on the line is at distance 10 - z.
Line DownZ(float x, float y) {
    return {{x, y, 10.0f, 0.0f, 0.0f, -1.0f}};
}

TEST(PickRadius, StrengthShareOfThresholdOverOnePointSeven) {
    LBlob blob(6.0f);
    LField* a = blob.AddField(0, 0, 0, 1, 1, 1, 1);
    blob.AddField(0, 0, 0, 3, 1, 1, 1);
    // The strengths sum to 1 + 3 = 4, so this field's share is 1/4 and its radius about 0.88.
    EXPECT_FLOAT_EQ(blob.PickRadius(*a), 1.0f / 4.0f * 6.0f / 1.7f);
}

TEST(PickRadius, ZeroStrengthSumCountsAsOne) {
    LBlob blob(6.0f);
    LField* a = blob.AddField(0, 0, 0, 1, 1, 1, 1);
    blob.AddField(0, 0, 0, -1, 1, 1, 1);
    // Confirms that 1 and -1 cancel exactly; otherwise the radius below would not exercise the
    // zero divisor.
    ASSERT_EQ(blob.StrengthSum(), 0.0f);
    EXPECT_FLOAT_EQ(blob.PickRadius(*a), 6.0f / 1.7f);
}

TEST(PickField, FieldIsPickedAroundTheModelPointWithZKept) {
    LBlob blob(6.0f);
    LField* f = blob.AddField(1, 2, 3, 1, 1, 1, 1); // model point (-1, -2, 3), radius 3.53
    float distance = 0;
    Line hit = DownZ(-1, -2);
    EXPECT_EQ(blob.PickField(hit.v, &distance), f);
    EXPECT_FLOAT_EQ(distance, 7.0f);
    // This line passes 6 units from the centre at x = -1, well outside the radius of 3.53.
    Line miss = DownZ(5, -2);
    EXPECT_EQ(blob.PickField(miss.v, &distance), nullptr);
    // The nearest-field scan has no sphere test.
    EXPECT_EQ(blob.NearestField(miss.v, &distance), f);
}

TEST(PickField, NearerCentreWinsAndTiesKeepTheHigherIndex) {
    LBlob blob(6.0f);
    LField* far = blob.AddField(0, 0, 0, 1, 1, 1, 1);    // model (0,0,0), distance 10
    LField* near = blob.AddField(0, 0, -2, 1, 1, 1, 1);  // model (0,0,-2), distance 12
    LField* nearer = blob.AddField(0, 0, 2, 1, 1, 1, 1); // model (0,0,2), distance 8
    float distance = 0;
    Line line = DownZ(0, 0);
    EXPECT_EQ(blob.PickField(line.v, &distance), nearer);
    EXPECT_FLOAT_EQ(distance, 8.0f);
    (void)far;
    (void)near;

    // The centres lie at model x = 0.5 and -0.5, equally far from the line. Each radius is 1/2 * 6
    // / 1.7, about 1.76, so both spheres are hit and only the order of adding decides.
    LBlob tie(6.0f);
    tie.AddField(0.5f, 0, 0, 1, 1, 1, 1);
    LField* last = tie.AddField(-0.5f, 0, 0, 1, 1, 1, 1);
    EXPECT_EQ(tie.PickField(line.v, &distance), last);
    EXPECT_EQ(tie.NearestField(line.v, &distance), last);
}

TEST(ObjectListPick, HiddenBlobsAreNotPickedButStillRetessellated) {
    LObjectList list;
    // The list owns the blobs; the raw pointers stay usable for as long as it lives.
    auto* front = static_cast<LBlob*>(list.Add(std::make_unique<LBlob>(6.0f)));
    auto* back = static_cast<LBlob*>(list.Add(std::make_unique<LBlob>(6.0f)));
    LField* inFront = front->AddField(0, 0, -5, 1, 1, 1, 1); // model z = -5, distance 15
    LField* atBack = back->AddField(0, 0, 5, 1, 1, 1, 1);    // model z = 5, distance 5
    Line line = DownZ(0, 0);
    EXPECT_EQ(list.PickField(line.v), atBack);
    EXPECT_EQ(list.NearestField(line.v), atBack);
    // Blobs start out shown, so one toggle hides this one and the farther field becomes the pick.
    back->ToggleShown();
    EXPECT_EQ(list.PickField(line.v), inFront);
    EXPECT_EQ(list.NearestField(line.v), inFront);
    front->ToggleShown();
    EXPECT_EQ(list.PickField(line.v), nullptr);
    EXPECT_EQ(list.NearestField(line.v), nullptr);

    front->start[2] = 5; // field-space centres, where the search for the surface starts
    back->start[2] = -5;
    // Both blobs are still hidden here, so the counts below show that tessellation ignores
    // visibility.
    list.RetessellateAll();
    EXPECT_GT(front->triangles->Count(), 0);
    EXPECT_GT(back->triangles->Count(), 0);
}

// The tie rule inside a blob also holds between blobs: at equal distance the one added later wins.
TEST(ObjectListPick, EqualDistancesInTwoBlobsKeepTheLaterBlob) {
    LObjectList list;
    auto* first = static_cast<LBlob*>(list.Add(std::make_unique<LBlob>(6.0f)));
    auto* second = static_cast<LBlob*>(list.Add(std::make_unique<LBlob>(6.0f)));
    first->AddField(0.5f, 0, 0, 1, 1, 1, 1);
    LField* inSecond = second->AddField(-0.5f, 0, 0, 1, 1, 1, 1);
    Line line = DownZ(0, 0);
    EXPECT_EQ(list.PickField(line.v), inSecond);
}

// The list takes the field out of the caller's unique_ptr only when a shown blob accepts it. With
// no taker the pointer must stay filled and the field without an owner, so that the caller can
// still use or free it.
TEST(AddFieldToShownBlob, GoesToTheFirstShownBlobOrStaysWithTheCaller) {
    struct Case {
        const char* name;
        bool firstShown, secondShown;
        int expectedBlob; // -1: nobody takes it
    };
    const Case cases[] = {
        {"first hidden, second shown", false, true, 1},
        {"both shown", true, true, 0},
        {"none shown", false, false, -1},
    };
    for (const Case& c : cases) {
        LObjectList list;
        list.Add(std::make_unique<LObject>()); // not a blob: never takes fields
        LBlob* blobs[2];
        for (LBlob*& blob : blobs) {
            blob = static_cast<LBlob*>(list.Add(std::make_unique<LBlob>(6.0f)));
        }
        if (!c.firstShown) {
            blobs[0]->ToggleShown();
        }
        if (!c.secondShown) {
            blobs[1]->ToggleShown();
        }
        auto field = std::make_unique<LField>();
        // Kept because a successful call empties field, and the identity of the object is checked
        // afterwards.
        LField* raw = field.get();
        LField* taken = list.AddFieldToShownBlob(field);
        if (c.expectedBlob < 0) {
            EXPECT_EQ(taken, nullptr) << c.name;
            EXPECT_EQ(field.get(), raw) << c.name;
            EXPECT_EQ(raw->owner, nullptr) << c.name;
            continue;
        }
        EXPECT_EQ(taken, raw) << c.name;
        EXPECT_EQ(field, nullptr) << c.name;
        EXPECT_EQ(raw->owner, blobs[c.expectedBlob]) << c.name;
        EXPECT_EQ(blobs[c.expectedBlob]->FieldCount(), 1) << c.name;
        // With two blobs, 1 - expectedBlob is the index of the other one, which must stay empty.
        EXPECT_EQ(blobs[1 - c.expectedBlob]->FieldCount(), 0) << c.name;
    }
}

TEST(SetVolumeParameters, ReachesEveryBlobAndNothingElse) {
    LObjectList list;
    auto* hidden = static_cast<LBlob*>(list.Add(std::make_unique<LBlob>(6.0f)));
    hidden->ToggleShown();
    // A plain object between the blobs: the update has to pass over it and still reach the one
    // behind.
    list.Add(std::make_unique<LObject>());
    auto* shown = static_cast<LBlob*>(list.Add(std::make_unique<LBlob>(6.0f)));
    list.SetVolumeParameters(1, 0.1f, 30, 0, 0, 0);
    for (LBlob* blob : {hidden, shown}) {
        EXPECT_EQ(blob->decompose, 1);
        EXPECT_FLOAT_EQ(blob->cellSize, 0.1f);
        EXPECT_EQ(blob->bounds, 30);
    }
}

} // namespace
