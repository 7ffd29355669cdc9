// Undo: each kind of model edit goes back, several levels deep, to the state it started
// from; Redo takes each one forward again until a new edit; the saved state is clean
// again whichever way it is reached.

#include "core/model/model_undo.h"
#include "sharing_models.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Edits are run on a list and walked back and forth with ModelUndo, which keeps snapshots of the
// model: one from before each edit, taken by Record, or taken by the caller and handed to
// PushIfChanged when the edit is over. Undo and Redo move the list between these states, and the
// tests compare ModelContent at the stops. A new edit empties the redo side. Restored blobs have
// no triangles until the caller retessellates, and fields are looked up again after a step.
struct Edit {
    const char* name;
    std::function<void(LObjectList&)> apply;
};

LBlob& BlobAt(LObjectList& list, int index) {
    return *dynamic_cast<LBlob*>(list.At(index));
}

TEST(ModelUndo, EveryKindOfEditUndoesStepByStepBackToTheStart) {
    LObjectList list;
    sharing::BuildSeveralObjects(list);
    // The edits pile up on one list, so their order decides what an index means: a fifth object is
    // added, object 1 is deleted, and index 2 is then the object that started at index 3.
    const Edit edits[] = {
        {"field dragged", [](LObjectList& l) { BlobAt(l, 0).FieldAt(2)->location[0] += 0.5f; }},
        {"field dialog",
         [](LObjectList& l) {
             LField& f = *BlobAt(l, 0).FieldAt(1);
             f.strength = 2.0f;
             f.distortion[2] = 0.3f;
             BlobAt(l, 0).UpdateStrengthSum();
         }},
        {"field added", [](LObjectList& l) { BlobAt(l, 0).AddField(0, 0, 1, 1, 1, 1, 1); }},
        {"blob added", [](LObjectList& l) { l.Add(std::make_unique<LBlob>(6.0f)); }},
        {"object deleted", [](LObjectList& l) { l.DestroyAt(1); }},
        {"object hidden", [](LObjectList& l) { l.At(0)->ToggleShown(); }},
        {"mesh shown", [](LObjectList& l) { l.At(2)->ToggleShown(); }},
        {"volume dialog", [](LObjectList& l) { l.SetVolumeParameters(1, 0.2f, 30, 1, 2, 3); }},
        {"threshold", [](LObjectList& l) { BlobAt(l, 0).threshold = 4.0f; }},
    };
    ModelUndo undo;
    std::vector<ModelContent> before;
    std::vector<ModelContent> after;
    for (const Edit& e : edits) {
        before.push_back(ModelContent::Take(list));
        undo.Record(list);
        e.apply(list);
        // An edit that left the content equal would let its undo check pass without proving
        // anything.
        ASSERT_FALSE(ModelContent::Take(list) == before.back()) << e.name << " changed nothing";
        after.push_back(ModelContent::Take(list));
    }
    EXPECT_EQ(undo.Depth(), std::size(edits));
    for (int n = static_cast<int>(std::size(edits)) - 1; n >= 0; --n) {
        ASSERT_TRUE(undo.CanUndo());
        ASSERT_TRUE(undo.Undo(list));
        EXPECT_TRUE(ModelContent::Take(list) == before[n]) << "undo of " << edits[n].name;
    }
    EXPECT_FALSE(undo.CanUndo());
    const LObject* first = list.At(0);
    EXPECT_FALSE(undo.Undo(list));
    EXPECT_EQ(list.At(0), first);

    EXPECT_EQ(undo.RedoDepth(), std::size(edits));
    for (std::size_t n = 0; n < std::size(edits); ++n) {
        ASSERT_TRUE(undo.Redo(list));
        EXPECT_TRUE(ModelContent::Take(list) == after[n]) << "redo of " << edits[n].name;
    }
    EXPECT_FALSE(undo.CanRedo());
    EXPECT_FALSE(undo.Redo(list));
    EXPECT_EQ(undo.Depth(), std::size(edits)) << "each redo can be undone again";
    ASSERT_TRUE(undo.Undo(list));
    EXPECT_TRUE(ModelContent::Take(list) == before.back());
}

// Three edits set the location to 1, 2 and 3; two undos leave it at 1, with one step behind and
// two ahead. A push without a change keeps those two, but the next recorded edit drops them and
// becomes the second step behind.
TEST(ModelUndo, ANewEditAfterUndoClearsWhatCouldBeRedone) {
    LObjectList list;
    list.Add(MakeDefaultBlob());
    ModelUndo undo;
    for (int n = 0; n < 3; ++n) {
        undo.Record(list);
        BlobAt(list, 0).FieldAt(0)->location[0] = static_cast<float>(n + 1);
    }
    ASSERT_TRUE(undo.Undo(list));
    ASSERT_TRUE(undo.Undo(list));
    EXPECT_EQ(undo.RedoDepth(), 2u);
    EXPECT_FALSE(undo.PushIfChanged(ModelContent::Take(list), list))
        << "an edit that changed nothing is none";
    EXPECT_EQ(undo.RedoDepth(), 2u);
    undo.Record(list);
    BlobAt(list, 0).FieldAt(0)->location[0] = 9.0f;
    EXPECT_FALSE(undo.CanRedo());
    EXPECT_FALSE(undo.Redo(list));
    EXPECT_EQ(BlobAt(list, 0).FieldAt(0)->location[0], 9.0f);
    EXPECT_EQ(undo.Depth(), 2u);
    undo.Clear();
    EXPECT_FALSE(undo.CanUndo());
}

TEST(ModelUndo, RestoredBlobsOwnTheirFieldsAndRetessellateAsBefore) {
    LObjectList list;
    list.Add(MakeDefaultBlob());
    list.RetessellateAll();
    // The first triangles are gathered in a set of their own, because the blob's set is empty
    // after Undo and is then filled anew.
    FastObjectSet original(5000);
    for (int n = 0; n < list.At(0)->triangles->Count(); ++n) {
        original.Add(list.At(0)->triangles->At(n));
    }
    ModelUndo undo;
    undo.Record(list);
    BlobAt(list, 0).FieldAt(0)->location[1] = 2.0f;
    ASSERT_TRUE(undo.Undo(list));
    LBlob& restored = BlobAt(list, 0);
    EXPECT_EQ(restored.FieldAt(4)->owner, &restored);
    EXPECT_FLOAT_EQ(restored.StrengthSum(), 5.4f);
    EXPECT_EQ(restored.triangles->Count(), 0); // the caller retessellates
    list.RetessellateAll();
    EXPECT_TRUE(sharing::SameTriangles(*restored.triangles, original));
}

TEST(ModelUndo, DragThatMovedNothingLeavesNoStep) {
    LObjectList list;
    list.Add(MakeDefaultBlob());
    ModelUndo undo;
    EXPECT_FALSE(undo.PushIfChanged(ModelContent::Take(list), list));
    EXPECT_FALSE(undo.CanUndo());
    // For a drag the snapshot is taken at the press and handed over at the release, when it can be
    // told whether anything moved. It is moved in, so atPress must not be used afterwards.
    ModelContent atPress = ModelContent::Take(list);
    BlobAt(list, 0).FieldAt(0)->location[2] = -0.0f - 0.39f + 0.01f;
    EXPECT_TRUE(undo.PushIfChanged(std::move(atPress), list));
    EXPECT_EQ(undo.Depth(), 1u);
}

// With room for three steps, five edits leave snapshots holding 2, 3 and 4; those from before the
// first two edits are gone. Undo therefore stops at 2, and the states it came back from, 5, 4 and
// 3, fill the redo side.
TEST(ModelUndo, OldestStepsGoPastTheDepthAndMeshesAreShared) {
    LObjectList list;
    auto square = sharing::SquareMesh();
    list.Add(std::make_unique<LMesh>(square, "square.off"));
    ModelUndo undo(3);
    for (int n = 0; n < 5; ++n) {
        undo.Record(list);
        list.At(0)->translation[0] = static_cast<float>(n + 1);
    }
    EXPECT_EQ(undo.Depth(), 3u);
    // Snapshots hold the mesh by shared pointer; if each copied its data, the count would stay at
    // 2.
    EXPECT_EQ(square.use_count(), 5); // here, the mesh and three snapshots
    while (undo.Undo(list)) {
    }
    EXPECT_EQ(list.At(0)->translation[0], 2.0f); // the state before the third edit
    EXPECT_EQ(undo.RedoDepth(), 3u) << "the redo history keeps the same depth";
    EXPECT_EQ(dynamic_cast<LMesh*>(list.At(0))->Mesh(), square);
}

} // namespace

namespace {

TEST(ModelUndo, TheSavedStateIsCleanAgainByUndoOrRedoUntilANewEditDropsIt) {
    LObjectList list;
    sharing::BuildSeveralObjects(list);
    const auto edit = [&list](ModelUndo& undo) {
        undo.Record(list);
        BlobAt(list, 0).threshold += 1.0f;
    };
    ModelUndo undo;
    EXPECT_TRUE(undo.IsClean()) << "a model just opened";
    edit(undo);
    edit(undo);
    undo.SetClean(); // saved after two edits
    edit(undo);
    EXPECT_FALSE(undo.IsClean());
    ASSERT_TRUE(undo.Undo(list));
    EXPECT_TRUE(undo.IsClean()) << "undone back to the save";
    ASSERT_TRUE(undo.Undo(list));
    EXPECT_FALSE(undo.IsClean()) << "before the save";
    ASSERT_TRUE(undo.Redo(list));
    EXPECT_TRUE(undo.IsClean()) << "redone forward to the save";
    ASSERT_TRUE(undo.Undo(list));
    // The list stands after the first edit here. The save came after the second, and only the redo
    // side still held that state, so recording a new edit loses it for good.
    edit(undo); // a new edit drops the saved state from the redo history
    EXPECT_FALSE(undo.IsClean());
    ASSERT_TRUE(undo.Undo(list));
    EXPECT_FALSE(undo.IsClean()) << "the same content as before the save, but not the save";
    ASSERT_TRUE(undo.Redo(list));
    EXPECT_FALSE(undo.IsClean()) << "the new edit";

    // The saved state dropped past the depth limit never comes back either.
    ModelUndo shallow(2);
    shallow.SetClean();
    // Four edits with room for two steps: undo gets back to the state after the second edit, two
    // short of the clean start.
    for (int n = 0; n < 4; ++n) {
        edit(shallow);
    }
    while (shallow.Undo(list)) {
        EXPECT_FALSE(shallow.IsClean());
    }
    // A recovered model is in no saved state.
    ModelUndo recovered;
    recovered.SetNoCleanState();
    EXPECT_FALSE(recovered.IsClean());
    // Undoing this edit leads back to where the history began, which counts as clean for a new
    // ModelUndo but not after SetNoCleanState.
    edit(recovered);
    ASSERT_TRUE(recovered.Undo(list));
    EXPECT_FALSE(recovered.IsClean());
}

TEST(ModelUndo, SelectedFieldIsFoundAgainByItsPlaceOrIsGone) {
    LObjectList list;
    list.Add(std::make_unique<LMesh>(sharing::SquareMesh(), "square.off"));
    list.Add(MakeDefaultBlob());
    LField* selected = BlobAt(list, 1).FieldAt(3);
    // A place is a pair of indices, object then field, so the selection can be found after Undo
    // without relying on the old pointer.
    const FieldPlace place = PlaceOfField(list, selected);
    EXPECT_EQ(place.object, 1);
    EXPECT_EQ(place.field, 3);
    ModelUndo undo;
    undo.Record(list);
    BlobAt(list, 1).AddField(0, 0, 0, 1, 1, 1, 1);
    // The default blob has fields 0 to 4, so the new one is field 5; after Undo that index is past
    // the end and the lookup gives null.
    const FieldPlace added = PlaceOfField(list, BlobAt(list, 1).FieldAt(5));
    ASSERT_TRUE(undo.Undo(list));
    LField* again = FieldAtPlace(list, place);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again, BlobAt(list, 1).FieldAt(3));
    EXPECT_EQ(again->location[0], 1.0f); // the fourth default field
    EXPECT_EQ(FieldAtPlace(list, added), nullptr);
    EXPECT_EQ(FieldAtPlace(list, {0, 0}), nullptr); // a mesh has no fields
    LField stranger;
    EXPECT_EQ(PlaceOfField(list, &stranger).object, -1);
    EXPECT_EQ(PlaceOfField(list, nullptr).object, -1);
}

} // namespace
