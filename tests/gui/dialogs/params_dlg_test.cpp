// The two settings dialogs over their transfer records.

#include "modal_helper.h"

#include "gui/dialogs/qb_model_params_dlg.h"
#include "gui/dialogs/qb_tessellate_params_dlg.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Ids in the order of the controls, which isn't the order of the transfer record. Checks does the
// mapping between the two.
enum { kZBuffer = 101, kInner, kAntiAlias, kWireframe, kBackface };
// Three preset buttons, 106 to 108, come between the other check boxes and the tracking box at
// 109.
enum { kFast = 106, kStandard, kHigh, kTracking };

// A byte comparison is right only while the record has no padding between its members.
bool operator==(const QBModelParamsDlgXfer& a, const QBModelParamsDlgXfer& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The check boxes as the record orders them.
QBModelParamsDlgXfer Checks(const platform::Dialog& d) {
    return {d.IsChecked(kAntiAlias), d.IsChecked(kInner),    d.IsChecked(kZBuffer),
            d.IsChecked(kWireframe), d.IsChecked(kTracking), d.IsChecked(kBackface)};
}

// In record order: anti-aliasing off, inner on, z-buffer on, wireframe off, tracking on, backface
// on.
const QBModelParamsDlgXfer kStandardSolid = {0, 1, 1, 0, 1, 1};

} // namespace

// The dialog works on a global record, which has to be filled before the dialog is made. The text
// and the check are read first, then both are changed, so Cancel has something to throw away.
TEST(VolumeDialog, ShowsTheRecordAndKeepsItOnCancel) {
    SetTransferText(tessellateParamsXfer.detailLevel, "0.370000");
    tessellateParamsXfer.specialCaseDecomp = 0;
    QBTessellateParamsDlg dialog(nullptr);
    QString shown;
    // Starts as true so that the false expected below can only come from the dialog.
    bool ticked = true;
    const int result = RunModal<QBTessellateParamsDlg>(dialog, [&](QBTessellateParamsDlg& d) {
        shown = d.ControlText(102);
        ticked = d.IsChecked(101);
        Type(d, 102, "-2");
        Click(d, 101);
        Click(d, 2);
    });
    EXPECT_EQ(result, 2);
    EXPECT_EQ(shown, QStringLiteral("0.370000"));
    EXPECT_FALSE(ticked);
    EXPECT_STREQ(tessellateParamsXfer.detailLevel, "0.370000");
    EXPECT_EQ(tessellateParamsXfer.specialCaseDecomp, 0u);
}

// The record holds the detail level as text, so OK copies it as typed, minus sign and trailing
// words included. The check goes from 0 to 1.
TEST(VolumeDialog, OkCopiesAnyTextAndTheCheckBack) {
    SetTransferText(tessellateParamsXfer.detailLevel, "0.370000");
    tessellateParamsXfer.specialCaseDecomp = 0;
    QBTessellateParamsDlg dialog(nullptr);
    EXPECT_EQ(RunModal<QBTessellateParamsDlg>(dialog,
                                              [](QBTessellateParamsDlg& d) {
                                                  Type(d, 102, "-0.2 or so");
                                                  Click(d, 101);
                                                  Click(d, 1);
                                              }),
              1);
    EXPECT_STREQ(tessellateParamsXfer.detailLevel, "-0.2 or so");
    EXPECT_EQ(tessellateParamsXfer.specialCaseDecomp, 1u);
}

TEST(ModelParamsDialog, PresetsTickTheBoxesWithoutClosing) {
    struct Case {
        int button;
        QBModelParamsDlgXfer checks;
    };
    const Case cases[] = {
        {kFast, {0, 0, 1, 1, 0, 1}},
        {kStandard, kStandardSolid},
        {kHigh, {1, 1, 1, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        // Differs from all three presets, so a preset that did nothing would fail. It is set again
        // for each case because the record is global.
        modelParamsXfer = {1, 0, 0, 1, 1, 0};
        QBModelParamsDlg dialog(nullptr);
        QBModelParamsDlgXfer shownBefore{};
        QBModelParamsDlgXfer afterPreset{};
        bool stillOpen = false;
        RunModal<QBModelParamsDlg>(dialog, [&](QBModelParamsDlg& d) {
            shownBefore = Checks(d);
            Click(d, c.button);
            // Read before the dialog closes, since a preset changes the boxes and not the record.
            afterPreset = Checks(d);
            stillOpen = d.isVisible();
            Click(d, 2);
        });
        // The inner parentheses keep the macro from splitting the braced list at its commas.
        EXPECT_TRUE(shownBefore == (QBModelParamsDlgXfer{1, 0, 0, 1, 1, 0}));
        EXPECT_TRUE(afterPreset == c.checks) << "preset " << c.button;
        EXPECT_TRUE(stillOpen);
        EXPECT_TRUE(modelParamsXfer == (QBModelParamsDlgXfer{1, 0, 0, 1, 1, 0}))
            << "Cancel keeps the record";
    }
}

// Starting from the standard set, the fast preset turns inner and tracking off and wireframe on.
// OK must carry all three changes into the record.
TEST(ModelParamsDialog, PresetThenOkFillsTheRecord) {
    modelParamsXfer = kStandardSolid;
    QBModelParamsDlg dialog(nullptr);
    RunModal<QBModelParamsDlg>(dialog, [](QBModelParamsDlg& d) {
        Click(d, kFast);
        Click(d, 1);
    });
    EXPECT_TRUE(modelParamsXfer == (QBModelParamsDlgXfer{0, 0, 1, 1, 0, 1}));
}

TEST(ModelParamsDialog, SingleBoxesTransferInRecordOrder) {
    // One box ticked at a time shows that each record position belongs to its box.
    const int boxes[6] = {kAntiAlias, kInner, kZBuffer, kWireframe, kTracking, kBackface};
    for (int position = 0; position < 6; ++position) {
        // Cleared on each pass, so the one click leaves exactly one box ticked.
        modelParamsXfer = {};
        QBModelParamsDlg dialog(nullptr);
        RunModal<QBModelParamsDlg>(dialog, [&](QBModelParamsDlg& d) {
            Click(d, boxes[position]);
            Click(d, 1);
        });
        // Walks the record as six adjacent 32-bit words starting at antiAlias. This depends on
        // antiAlias being the first member and on all six having the same type.
        const std::uint32_t* states = &modelParamsXfer.antiAlias;
        for (int i = 0; i < 6; ++i) {
            // For position 4 only the fifth word, tracking, may be 1. Two members swapped in the
            // transfer would put the 1 elsewhere.
            EXPECT_EQ(states[i], i == position ? 1u : 0u) << "box " << boxes[position];
        }
    }
}
