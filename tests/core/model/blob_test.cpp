/*
 * Builds blobs, objects and lists in memory and checks their descriptions, ownership, growth and
 * field values, without drawing or tessellating. A list owns its objects and a blob its fields,
 * while each field points back to its blob; the pointers returned on adding are borrowed and serve
 * to check identity and order. A blob's value is its threshold minus a nested sum over its fields,
 * so the order of adding counts. The last test holds the batch evaluation to the results of the
 * single-point one.
 */
#include "core/model/blob.h"
#include "core/model/object_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

TEST(BlobDescription, DefaultBlobReadsFiveFieldsShownAtOrigin) {
    auto blob = MakeDefaultBlob();
    std::string line;
    blob->Describe(line);
    EXPECT_EQ(line, "Blob\t5(F)\t[Show]\tT<0.00,0.00,0.00> A<0.00,0.00,0.00>");
    EXPECT_EQ(blob->name, "Blob");
}

TEST(BlobDescription, HiddenAndShownAgainAfterToggles) {
    LBlob blob(6.0f);
    for (int n = 0; n < 12; ++n) {
        blob.AddField(0, 0, 0, 1, 1, 1, 1);
    }
    std::string line;
    blob.ToggleShown();
    blob.Describe(line);
    EXPECT_EQ(line, "Blob\t12(F)\t[Hide]\tT<0.00,0.00,0.00> A<0.00,0.00,0.00>");
    blob.ToggleShown();
    // The string still holds the previous description, so this also shows that Describe replaces
    // the text instead of appending to it.
    blob.Describe(line);
    EXPECT_EQ(line, "Blob\t12(F)\t[Show]\tT<0.00,0.00,0.00> A<0.00,0.00,0.00>");
}

TEST(BlobDescription, PlainObjectIsAbstract) {
    // Despite the text it reports, a plain LObject can be created and used; the growth test below
    // relies on that too.
    LObject object;
    std::string line;
    object.Describe(line);
    EXPECT_EQ(line, "Abstract LObject");
}

TEST(BlobFields, AddingSetsOwnerAndStrengthSumFollowsEdits) {
    LBlob blob(6.0f);
    EXPECT_EQ(blob.StrengthSum(), 0.0f);
    // The arguments are the location, then the strength, then one distortion factor per axis.
    // AddField brings the sum up to date itself: 1.5 + 2 = 3.5.
    LField* a = blob.AddField(1, 2, 3, 1.5f, 1, 1, 1);
    blob.AddField(0, 0, 0, 2.0f, 1, 1, 1);
    EXPECT_EQ(a->owner, &blob);
    EXPECT_EQ(blob.FieldAt(0), a);
    EXPECT_FLOAT_EQ(blob.StrengthSum(), 3.5f);
    a->strength = -0.5f;
    // After a strength is edited through the field pointer, the sum has to be refreshed before it
    // is read: -0.5 + 2 = 1.5.
    blob.UpdateStrengthSum();
    EXPECT_FLOAT_EQ(blob.StrengthSum(), 1.5f);
}

TEST(BlobFields, RemovingGivesTheFieldBackWithoutOwnerAndRefusesAStranger) {
    LBlob blob(6.0f);
    LField* a = blob.AddField(1, 2, 3, 1.5f, 1, 1, 1);
    LField* b = blob.AddField(0, 0, 0, 2.0f, 1, 1, 1);
    LBlob other(6.0f);
    LField* stranger = other.AddField(0, 0, 0, 1.0f, 1, 1, 1);
    // The stranger is a valid field of another blob, so membership decides, not the pointer being
    // null. Both refusals leave the two fields in place.
    EXPECT_EQ(blob.RemoveField(stranger), nullptr);
    EXPECT_EQ(blob.RemoveField(nullptr), nullptr);
    EXPECT_EQ(blob.FieldCount(), 2);
    // Ownership passes to the caller, so the field outlives its removal and can still be examined
    // through the old pointer.
    std::unique_ptr<LField> removed = blob.RemoveField(a);
    ASSERT_EQ(removed.get(), a);
    EXPECT_EQ(removed->owner, nullptr);
    EXPECT_EQ(blob.FieldCount(), 1);
    EXPECT_EQ(blob.FieldAt(0), b) << "later fields move down";
    // Removal refreshes the sum without a separate call: 3.5 - 1.5 = 2.
    EXPECT_FLOAT_EQ(blob.StrengthSum(), 2.0f);
}

// Capacities are 1 plus whole steps: 5 for fields, 10 for objects, 5000 / 50 for triangles;
// the first growth is one step, later ones give at least half as much room again.
TEST(GrowthSteps, ListsGrowByTheirStep) {
    LBlob blob(6.0f);
    blob.AddField(0, 0, 0, 1, 1, 1, 1);
    blob.AddField(0, 0, 0, 1, 1, 1, 1);
    EXPECT_EQ(blob.triangles->GrowthStep(), 5000);
    EXPECT_EQ(blob.triangles->Capacity(), 1);
    LObject plain;
    EXPECT_EQ(plain.triangles->GrowthStep(), 50);
    LTriangle t = {};
    plain.triangles->Add(t);
    // The first triangle fills the single initial place; the second forces one step of 50, giving
    // 51.
    plain.triangles->Add(t);
    EXPECT_EQ(plain.triangles->Capacity(), 51);
    // Flushing drops the triangles but keeps the room, so refilling the set need not grow it
    // again.
    plain.triangles->Flush();
    EXPECT_EQ(plain.triangles->Count(), 0);
    EXPECT_EQ(plain.triangles->Capacity(), 51);

    LObjectList list;
    for (int n = 0; n < 12; ++n) {
        list.Add(std::make_unique<LBlob>(6.0f));
    }
    // The second object takes the capacity from 1 to 11 and the twelfth from 11 to 21.
    EXPECT_EQ(list.Capacity(), 21);
    for (int n = 0; n < 10; ++n) {
        list.Add(std::make_unique<LBlob>(6.0f));
    }
    // The 22nd object exceeds 21. Half of 21 in whole numbers is 10, exactly one step, so the
    // capacity becomes 31.
    EXPECT_EQ(list.Capacity(), 31);
}

TEST(ObjectList, DestroyAtShiftsLaterObjectsDown) {
    LObjectList list;
    LObject* first = list.Add(std::make_unique<LBlob>(1.0f));
    // This pointer is not kept, because the object is destroyed two lines below.
    list.Add(std::make_unique<LBlob>(2.0f));
    LObject* third = list.Add(std::make_unique<LBlob>(3.0f));
    list.DestroyAt(1);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.At(0), first);
    EXPECT_EQ(list.At(1), third);
}

// The running sum: s0 x (k0 + s1 x (k1 + ...)), fields taken from the last to the first.
double Nested(const std::vector<std::pair<double, double>>& strengthAndKernel) {
    double sum = 0.0;
    for (auto it = strengthAndKernel.rbegin(); it != strengthAndKernel.rend(); ++it) {
        // A strength multiplies its own kernel and all that later fields contributed. Strengths 2,
        // 0, 3 with kernels 1, 0.25, 0.5 run 3 * 0.5 = 1.5, then 0 * (1.5 + 0.25) = 0, then 2 * (0
        // + 1) = 2, so the zero wipes out the last field but not the first.
        sum = it->first * (sum + it->second);
    }
    return sum;
}

TEST(FieldFunction, ClampsTheKernelAtTheCentre) {
    LBlob blob(6.0f);
    blob.AddField(1, 2, 3, 1, 1, 1, 1);
    // The centre of location (1, 2, 3) is the field-space point (-1, -2, -3).
    EXPECT_DOUBLE_EQ(blob.Value(-1, -2, -3), 6.0 - 1e6);
    // The squared distance is 0.00000025, below the floor of 0.000001, so the value equals that at
    // the centre. At distance 2 the kernel is 1/4, well clear of the floor.
    EXPECT_DOUBLE_EQ(blob.Value(-1 + 0.0005, -2, -3), 6.0 - 1e6);
    EXPECT_DOUBLE_EQ(blob.Value(-1 + 2, -2, -3), 6.0 - 0.25);
}

TEST(FieldFunction, EachStrengthScalesTheFieldsAddedAfterIt) {
    struct Case {
        const char* name;
        float s0, s1, s2;
    };
    const Case cases[] = {
        {"all one", 1, 1, 1},
        {"zero in the middle drops itself and the last", 2, 0, 3},
        {"negative first turns every sign", -1, 1, 1},
        {"negative last turns only its own", 1, 1, -2},
    };
    for (const Case& c : cases) {
        LBlob blob(6.0f);
        blob.AddField(0, 0, 0, c.s0, 1, 1, 1); // kernel at (1,0,0): 1
        blob.AddField(1, 0, 0, c.s1, 1, 1, 1); // centre (-1,0,0): kernel 1/4
        blob.AddField(0, 1, 0, c.s2, 1, 1, 1); // centre (0,-1,0): kernel 1/2
        const double expected = 6.0 - Nested({{c.s0, 1.0}, {c.s1, 0.25}, {c.s2, 0.5}});
        EXPECT_DOUBLE_EQ(blob.Value(1, 0, 0), expected) << c.name;
    }
}

TEST(FieldFunction, OrderOfFieldsMattersWhenStrengthsDiffer) {
    LBlob ab(6.0f), ba(6.0f);
    ab.AddField(0, 0, 0, 2, 1, 1, 1);
    ab.AddField(1, 0, 0, 1, 1, 1, 1);
    ba.AddField(1, 0, 0, 1, 1, 1, 1);
    ba.AddField(0, 0, 0, 2, 1, 1, 1);
    // The first order gives 2 * (1 + 1 * 0.25) = 2.5 and the second 1 * (0.25 + 2 * 1) = 2.25, so
    // the values are 3.5 and 3.75.
    EXPECT_NE(ab.Value(1, 0, 0), ba.Value(1, 0, 0));
}

TEST(FieldFunction, ZeroDistortionMakesTheFieldConstantAlongThatAxis) {
    LBlob blob(6.0f);
    blob.AddField(0, 0, 0, 1, 0, 1, 1);
    // A distortion of 0 removes the x distance from the kernel, leaving only y = 0.5 at both
    // points.
    EXPECT_DOUBLE_EQ(blob.Value(0, 0.5, 0), blob.Value(100, 0.5, 0));
    LBlob flat(6.0f);
    flat.AddField(0, 0, 0, 1, 0, 0, 0);
    // With no axis left the distance is 0 at any point, so the kernel sits at its floor
    // everywhere.
    EXPECT_DOUBLE_EQ(flat.Value(3, -7, 11), 6.0 - 1e6);
}

TEST(FieldFunction, NoFieldsGivesTheThresholdEverywhere) {
    LBlob blob(2.5f);
    EXPECT_EQ(blob.Value(0, 0, 0), 2.5);
    EXPECT_EQ(blob.Value(-4, 9, 1), 2.5);
}

TEST(FieldFunction, AVolumeSpaceReferenceEvaluatesTheBlob) {
    LBlob blob(6.0f);
    blob.AddField(0, 0, 0, 1, 1, 1, 1);
    VolumeSpace& space = blob;
    EXPECT_DOUBLE_EQ(space.Value(1, 0, 0), 5.0);
}

TEST(VolumeParameters, DefaultsAndSetParametersOrder) {
    LBlob blob(6.0f);
    EXPECT_EQ(blob.decompose, 0);
    EXPECT_FLOAT_EQ(blob.cellSize, 0.37f);
    EXPECT_EQ(blob.bounds, 20);
    // Six different values, so that two swapped arguments would be noticed.
    blob.SetParameters(1, 0.2f, 30, 1, 2, 3);
    EXPECT_EQ(blob.decompose, 1);
    EXPECT_FLOAT_EQ(blob.cellSize, 0.2f);
    EXPECT_EQ(blob.bounds, 30);
    EXPECT_EQ(blob.start[0], 1.0f);
    EXPECT_EQ(blob.start[1], 2.0f);
    EXPECT_EQ(blob.start[2], 3.0f);
}

} // namespace

namespace {

// The batch path must give exactly the bits of Value at every point, whatever the batch
// size (spare lanes, several blocks), at a field's centre (the kernel's floor), far away,
// at negative zero, and for NaN and infinite coordinates.
TEST(FieldFunction, BatchValuesAreBitForBitThoseOfValue) {
    auto blob = MakeDefaultBlob();
    blob->AddField(0.3f, -0.2f, 0.1f, -0.7f, 2.0f, 0.5f, 1.5f); // a negative, distorted field
    // A blob without fields must give the bare threshold from the batch path too.
    LBlob empty(6.0f);
    const double inf = HUGE_VAL;
    std::vector<double> x, y, z;
    for (int n = 0; n < 37; ++n) {
        x.push_back(-1.3 + 0.071 * n);
        y.push_back(0.9 - 0.053 * n);
        z.push_back(0.017 * n * n - 1.0);
    }
    const double special[][3] = {{-0.64, -0.09, 0.39}, {0.0, 0.0, 0.0},          {-0.0, -0.0, -0.0},
                                 {1e6, -1e6, 3e5},     {std::nan(""), 0.0, 0.0}, {inf, 0.0, -inf}};
    for (const auto& p : special) {
        x.push_back(p[0]);
        y.push_back(p[1]);
        z.push_back(p[2]);
    }
    for (LBlob* b : {blob.get(), &empty}) {
        // The special points are at the end of the arrays, so only the last count, 37 + 6 = 43,
        // reaches them. The smaller ones test a single point, a partly filled batch and a round
        // 16.
        for (std::size_t count : {std::size_t{1}, std::size_t{3}, std::size_t{16}, x.size()}) {
            std::vector<double> values(count);
            b->Values(x.data(), y.data(), z.data(), values.data(), static_cast<int>(count));
            for (std::size_t n = 0; n < count; ++n) {
                const double expected = b->Value(x[n], y[n], z[n]);
                // Comparing bytes is stricter than ==, which would accept 0.0 for -0.0 and reject
                // a NaN even against itself.
                ASSERT_EQ(std::memcmp(&values[n], &expected, sizeof expected), 0)
                    << "point " << n << " of " << count << ": " << values[n] << " vs " << expected;
            }
        }
    }
}

} // namespace
