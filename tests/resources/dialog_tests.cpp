// Dialog templates: each dialog the program runs exists with its caption and size, its
// control ids are unique, and its controls lie inside it.
#include "resources/resource_ids.h"
#include "resources/resource_types.h"
#include "resources/tables.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

// The table size must equal the number of rows here, so a dialog added to the program fails this
// test until it gets a row of its own.
TEST(Dialogs, EachExistsWithItsCaptionAndSize) {
    struct Case {
        int id;
        const char* caption;
        int cx, cy;
        int controls;
    };
    const Case cases[] = {
        {2, "POVRay v2.2 Renderer", 182, 106, 13},
        {3, "Volume Visualization Parameters", 189, 85, 7},
        {4, "Modeling Parametes", 206, 89, 13},
        {5, "Field Modify", 107, 104, 14},
        {6, "Object View", 171, 133, 5},
        {200, "Export Mesh", 189, 99, 8},
        {330, "Go to Line", 172, 46, 4},
        {22000, "Pebble Yard (v1.0a)", 169, 163, 6},
        {32599, "Printing", 160, 68, 4},
    };
    EXPECT_EQ(res::kDialogTableCount, static_cast<int>(std::size(cases)));
    for (const Case& c : cases) {
        const res::DialogTemplate* d = res::FindDialog(c.id);
        // Ends the test on a missing dialog, because the next lines read through the pointer.
        ASSERT_NE(d, nullptr) << c.id;
        EXPECT_STREQ(d->caption, c.caption);
        EXPECT_EQ(d->cx, c.cx) << c.id;
        EXPECT_EQ(d->cy, c.cy) << c.id;
        EXPECT_EQ(d->count, c.controls) << c.id;
        EXPECT_STREQ(d->fontName, "MS Sans Serif");
        EXPECT_EQ(d->fontPointSize, 8);
    }
    // An id below all the listed ones must give null, not the nearest dialog.
    EXPECT_EQ(res::FindDialog(1), nullptr);
}

TEST(Dialogs, ControlIdsAreUnique) {
    for (int i = 0; i < res::kDialogTableCount; ++i) {
        const res::DialogTemplate& d = res::kDialogTable[i];
        // The set starts afresh for each dialog: ids such as 101 recur from one dialog to another
        // and must differ only within one.
        std::set<int> ids;
        for (int k = 0; k < d.count; ++k) {
            const int id = d.controls[k].id;
            // Controls that share the id -1 cannot be told apart by it, so they may repeat and are
            // left out.
            if (id == -1) {
                continue;
            }
            EXPECT_GT(id, 0) << "dialog " << d.id;
            // The second member of insert's result is false when the id was in the set already,
            // which is how a repeat shows.
            EXPECT_TRUE(ids.insert(id).second) << "dialog " << d.id << " repeats id " << id;
        }
    }
}

TEST(Dialogs, ControlsLieInsideTheirDialog) {
    for (int i = 0; i < res::kDialogTableCount; ++i) {
        const res::DialogTemplate& d = res::kDialogTable[i];
        for (int k = 0; k < d.count; ++k) {
            const res::DialogControl& c = d.controls[k];
            // The expectations below carry no text of their own; this adds the dialog and the
            // control's index to any failure among them.
            SCOPED_TRACE("dialog " + std::to_string(d.id) + " control " + std::to_string(k));
            EXPECT_GE(c.x, 0);
            EXPECT_GE(c.y, 0);
            EXPECT_GT(c.cx, 0);
            EXPECT_GT(c.cy, 0);
            // The sum is the first unit past the control, so a control that ends exactly at the
            // dialog's edge passes.
            EXPECT_LE(c.x + c.cx, d.cx);
            // A drop-down list's height includes its opened list, which may pass the edge.
            if (c.kind != res::ControlKind::ComboBox) {
                EXPECT_LE(c.y + c.cy, d.cy);
            }
            // A control without a caption needs an empty text, not null.
            EXPECT_NE(c.text, nullptr);
            // Holds in both directions: a bitmap button must name a bitmap, and a control of
            // another kind must leave bitmapId at 0.
            EXPECT_EQ(c.bitmapId != 0, c.kind == res::ControlKind::BitmapButton);
        }
    }
}

// The dialog classes find their controls by id and kind; a wrong kind or a lost id breaks
// the transfer of the values.
TEST(Dialogs, ControlsTheDialogClassesUseHaveTheirKinds) {
    using K = res::ControlKind;
    // Lists the controls that have an id, not all of them: dialog 3 has 7 controls but 4 rows
    // here, the other three having id -1. Dialogs 200 and 330 are not covered by this map.
    const std::map<int, std::map<int, K>> expected = {
        {2,
         {{22, K::ComboBox},
          {21, K::Edit},
          {20, K::Edit},
          {19, K::ComboBox},
          {1, K::PushButton},
          {2, K::PushButton}}},
        {3, {{102, K::Edit}, {101, K::CheckBox}, {1, K::PushButton}, {2, K::PushButton}}},
        {4,
         {{101, K::CheckBox},
          {102, K::CheckBox},
          {103, K::CheckBox},
          {104, K::CheckBox},
          {105, K::CheckBox},
          {109, K::CheckBox},
          {106, K::PushButton},
          {107, K::PushButton},
          {108, K::PushButton},
          {1, K::PushButton},
          {2, K::PushButton}}},
        {5,
         {{101, K::Edit},
          {102, K::Edit},
          {103, K::Edit},
          {104, K::Edit},
          {105, K::Edit},
          {106, K::Edit},
          {107, K::Edit},
          {1, K::PushButton},
          {2, K::PushButton},
          {108, K::PushButton},
          {109, K::CheckBox}}},
        {6,
         {{101, K::ListBox},
          {102, K::PushButton},
          {103, K::PushButton},
          {104, K::PushButton},
          {105, K::PushButton}}},
        {22000, {{1, K::PushButton}, {1195, K::BitmapButton}}},
        {32599, {{101, K::CentredLabel}, {102, K::CentredLabel}, {2, K::DefPushButton}}},
    };
    for (const auto& [dialogId, controls] : expected) {
        const res::DialogTemplate* d = res::FindDialog(dialogId);
        ASSERT_NE(d, nullptr) << dialogId;
        std::map<int, K> actual;
        for (int k = 0; k < d->count; ++k) {
            if (d->controls[k].id != -1) {
                // A repeated id would overwrite the earlier kind here without notice;
                // ControlIdsAreUnique is the test that reports it.
                actual[d->controls[k].id] = d->controls[k].kind;
            }
        }
        // Comparing whole maps makes an extra control with an id fail just as a missing one or a
        // wrong kind does.
        EXPECT_EQ(actual, controls) << "dialog " << dialogId;
    }
}

TEST(Dialogs, ObjectListIsAChildWithANotifyingTabbedList) {
    const res::DialogTemplate* d = res::FindDialog(res::kDialogObjectView);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->style & res::kDialogChild);
    EXPECT_TRUE(d->style & res::kDialogSizingBorder);
    EXPECT_FALSE(d->style & res::kDialogModalFrame);
    // The list is taken by position, as the template's last control. The id check below stops the
    // test if the controls are reordered, before another control's style is judged.
    const res::DialogControl& list = d->controls[d->count - 1];
    ASSERT_EQ(list.id, 101);
    const unsigned needed = res::kStyleNotify | res::kStyleUseTabStops |
                            res::kStyleNoIntegralHeight | res::kStyleVScroll | res::kStyleBorder;
    // Comparing with the whole mask requires all five bits; a plain truth test would pass with one
    // of them set.
    EXPECT_EQ(list.style & needed, needed);
    EXPECT_FALSE(list.style & res::kStyleSort) << "lines must stay in the model's order";
}

} // namespace
