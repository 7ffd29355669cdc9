// The field dialog: six-character numbers in, atof out, Cancel keeps everything. The first
// three numbers are the field's centre, minus its location.

#include "modal_helper.h"

#include "core/model/blob.h"
#include "core/model/field.h"
#include "gui/dialogs/qb_field_modify_dlg.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>

#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

namespace {

// The ids run on without a gap from 101 to 107, in the order the numbers are shown. Loops here
// count through them as kLocX + i, so a new id may not be put in between.
enum { kLocX = 101, kLocY, kLocZ, kDisX, kDisY, kDisZ, kStrength };

// No number set here has more than two decimals, so showing it and reading it back gives the same
// float. Tests that look for rounding put in their own values.
LField MakeField() {
    LField field;
    field.location[0] = 0.64f;
    field.location[1] = 0.09f;
    field.location[2] = -0.39f;
    field.distortion[0] = 1.0f;
    field.distortion[1] = 0.4f;
    field.distortion[2] = 0.4f;
    field.strength = 1.2f;
    return field;
}

} // namespace

// The first three expected texts have the opposite sign of the stored location: 0.64 is padded to
// " -0.64" and -0.39 to "  0.39". Distortion and strength keep their sign.
TEST(FieldModifyDialog, ShowsEachNumberInSixCharactersWithTwoDecimals) {
    LField field = MakeField();
    QBFieldModifyDlg dialog(&field, nullptr);
    QString shown[7];
    RunModal<QBFieldModifyDlg>(dialog, [&shown](QBFieldModifyDlg& d) {
        for (int i = 0; i < 7; ++i) {
            shown[i] = d.ControlText(kLocX + i);
        }
        // Button 2 is Cancel and button 1 is OK, and Execute returns the id of the button that
        // closed the dialog.
        Click(d, 2);
    });
    const char* expected[7] = {" -0.64", " -0.09", "  0.39", "  1.00",
                               "  0.40", "  0.40", "  1.20"};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(shown[i], QString::fromLatin1(expected[i])) << "edit " << kLocX + i;
    }
}

TEST(FieldModifyDialog, OkWithoutChangesStoresTheShownTwoDecimalValues) {
    LField field = MakeField();
    field.location[0] = 0.123f;
    // Two thirds shows as 0.67, and that text is what OK reads back, so the digits beyond the
    // second decimal are lost even though nobody typed. In the same way 0.123 shows as -0.12 and
    // comes back as 0.12.
    field.strength = 2.0f / 3.0f;
    QBFieldModifyDlg dialog(&field, nullptr);
    EXPECT_EQ(RunModal<QBFieldModifyDlg>(dialog, [](QBFieldModifyDlg& d) { Click(d, 1); }), 1);
    EXPECT_EQ(field.location[0], 0.12f);
    EXPECT_EQ(field.location[2], -0.39f);
    EXPECT_EQ(field.strength, 0.67f);
}

TEST(FieldModifyDialog, TakesTheCentreAndStoresMinusItAsTheLocation) {
    struct Case {
        float location;
        const char* shown;
        const char* typed;
        float stored;
    };
    // A location of 0 shows as 0.00, never -0.00, and a typed 0 stores 0.
    for (Case c : {Case{0.0f, "  0.00", "4", -4.0f}, Case{-1.5f, "  1.50", "-2.25", 2.25f},
                   Case{3.0f, " -3.00", "0", 0.0f}}) {
        // The second case, traced: location -1.5 shows the centre "  1.50", typing -2.25 makes
        // that the new centre, and OK stores 2.25.
        LField field = MakeField();
        field.location[0] = c.location;
        QBFieldModifyDlg dialog(&field, nullptr);
        QString shown;
        RunModal<QBFieldModifyDlg>(dialog, [&](QBFieldModifyDlg& d) {
            shown = d.ControlText(kLocX);
            Type(d, kLocX, c.typed);
            Click(d, 1);
        });
        EXPECT_EQ(shown, QString::fromLatin1(c.shown)) << c.location;
        EXPECT_EQ(field.location[0], c.stored) << c.typed;
        // EXPECT_EQ takes -0.0f and 0.0f as equal, so a negated zero would slip through the check
        // above. Only the sign bit tells them apart.
        EXPECT_FALSE(std::signbit(field.location[0]) && field.location[0] == 0.0f) << c.typed;
        EXPECT_EQ(field.location[1], 0.09f) << "an untouched centre keeps its location";
    }
}

TEST(FieldModifyDialog, OkReadsEveryEditWithAtof) {
    struct Case {
        const char* text;
        float stored;
    };
    // atof skips leading blanks, reads the longest number it can and ignores the rest. ".5.5"
    // therefore stops at the second point and gives 0.5, "+4.25 4" gives 4.25, and "- 3" gives 0
    // because a blank may not follow the sign.
    const Case cases[] = {
        {"abc", 0.0f}, {"2.5xyz", 2.5f}, {"", 0.0f},     {"   -7", -7.0f},   {"1e2", 100.0f},
        {"0", 0.0f},   {"- 3", 0.0f},    {".5.5", 0.5f}, {"+4.25 4", 4.25f},
    };
    for (const Case& c : cases) {
        LField field = MakeField();
        QBFieldModifyDlg dialog(&field, nullptr);
        RunModal<QBFieldModifyDlg>(dialog, [&c](QBFieldModifyDlg& d) {
            // The same text goes into one edit of each kind, a centre, a distortion and the
            // strength, so that the negated and the plain way of storing are both covered.
            Type(d, kLocY, c.text);
            Type(d, kDisZ, c.text);
            Type(d, kStrength, c.text);
            Click(d, 1);
        });
        // "1e2" ends up as -100 in the location, but as 100 in the distortion and the strength.
        EXPECT_EQ(field.location[1], c.stored == 0.0f ? 0.0f : -c.stored) << '"' << c.text << '"';
        EXPECT_EQ(field.distortion[2], c.stored) << '"' << c.text << '"';
        EXPECT_EQ(field.strength, c.stored) << '"' << c.text << '"';
        EXPECT_EQ(field.location[0], 0.64f);
    }
}

TEST(FieldModifyDialog, CancelLeavesAllSevenNumbersAfterEditing) {
    LField field = MakeField();
    const LField before = field;
    QBFieldModifyDlg dialog(&field, nullptr);
    EXPECT_EQ(RunModal<QBFieldModifyDlg>(dialog,
                                         [](QBFieldModifyDlg& d) {
                                             for (int id = kLocX; id <= kStrength; ++id) {
                                                 Type(d, id, "9");
                                             }
                                             Click(d, 2);
                                         }),
              2);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(field.location[axis], before.location[axis]);
        EXPECT_EQ(field.distortion[axis], before.distortion[axis]);
    }
    EXPECT_EQ(field.strength, before.strength);
}

TEST(FieldModifyDialog, EscapeIsCancel) {
    LField field = MakeField();
    QBFieldModifyDlg dialog(&field, nullptr);
    EXPECT_EQ(RunModal<QBFieldModifyDlg>(dialog,
                                         [](QBFieldModifyDlg& d) {
                                             Type(d, kLocX, "5");
                                             // QDialog calls reject() for the Escape key. The
                                             // result has to be the Cancel button's id 2, not the
                                             // 0 that QDialog itself uses for a rejected dialog.
                                             d.reject();
                                         }),
              2);
    EXPECT_EQ(field.location[0], 0.64f);
}

// The blob starts with two fields of strength 1. Raising the second one to 2.5 has to bring the
// sum to 1 + 2.5 = 3.5, so writing the field's own strength is not enough at OK.
TEST(FieldModifyDialog, NewStrengthUpdatesTheOwnersStrengthSum) {
    LBlob blob(6.0f);
    blob.AddField(0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f);
    LField* edited = blob.AddField(1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f);
    QBFieldModifyDlg dialog(edited, nullptr);
    RunModal<QBFieldModifyDlg>(dialog, [](QBFieldModifyDlg& d) {
        Type(d, kStrength, "2.5");
        Type(d, kDisX, "0");
        Click(d, 1);
    });
    EXPECT_EQ(edited->strength, 2.5f);
    EXPECT_EQ(edited->distortion[0], 0.0f) << "zero distortion is accepted";
    EXPECT_EQ(blob.StrengthSum(), 3.5f);
}

// The text is 402 characters long and the edit cuts it to 254. That leaves index 254 of the
// transfer text for the terminating zero, so a longer limit here needs a larger array there.
TEST(FieldModifyDialog, EditsHoldAtMostWhatTheTransferAreaHolds) {
    LField field = MakeField();
    QBFieldModifyDlg dialog(&field, nullptr);
    const std::string longText = "0." + std::string(400, '0'); // a finite number, cut or not
    int length = 0;
    RunModal<QBFieldModifyDlg>(dialog, [&](QBFieldModifyDlg& d) {
        Type(d, kLocX, longText.c_str());
        // The length is taken before OK is clicked, so it is what the edit itself kept and not
        // what was copied out of it.
        length = d.ControlText(kLocX).size();
        Click(d, 1);
    });
    EXPECT_EQ(length, 254);
    EXPECT_EQ(fieldModifyXfer.locationX[254], '\0');
    EXPECT_EQ(std::strlen(fieldModifyXfer.locationX), 254u);
}

TEST(FieldModifyDialog, BuiltFromTemplateFiveInDialogUnits) {
    LField field = MakeField();
    QBFieldModifyDlg dialog(&field, nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Field Modify"));
    // Base units depend on the font, so the expected pixels are worked out from the dialog's own
    // units. Were the width 0, dialog and expectation could shrink together and agree without
    // proving anything, hence the assertion.
    const QSize base = dialog.BaseUnits();
    ASSERT_GT(base.width(), 0);
    EXPECT_EQ(dialog.size(), platform::DialogUnitsToPixels(base, 0, 0, 107, 104).size());
    EXPECT_EQ(dialog.Control(kLocZ)->geometry(),
              platform::DialogUnitsToPixels(base, 72, 16, 30, 12));
    EXPECT_EQ(dialog.palette().color(QPalette::Window), QColor(192, 192, 192));
}

// The colour button asks for a colour (here a stand-in for Qt's colour dialog) and shows
// it; OK stores the colour and the Carve box, Cancel neither.
TEST(FieldModifyDialog, ColourAndCarveAreStoredAtOkAndKeptAtCancel) {
    enum { kColour = 108, kCarve = 109 };
    // The same edits are made twice and only the closing button differs, 1 for OK and 2 for
    // Cancel. A difference in the stored field can thus come only from the button.
    for (const int button : {1, 2}) {
        LField field = MakeField();
        QBFieldModifyDlg dialog(&field, nullptr);
        std::uint32_t offered = 0;
        // The replacement notes which colour the dialog offers as the current one. An optional
        // with a value counts as a choice, an empty one as a cancelled choice.
        dialog.chooseColour_ = [&offered](std::uint32_t current) {
            offered = current;
            return std::optional<std::uint32_t>(0xE0A020);
        };
        // The flag starts as the opposite of what is expected, so the test also fails if the
        // action inside the dialog never runs.
        bool shownChecked = true;
        QString tip;
        RunModal<QBFieldModifyDlg>(dialog, [&](QBFieldModifyDlg& d) {
            shownChecked = d.carveCheck_->isChecked();
            Click(d, kColour);
            tip = d.colourButton_->toolTip();
            Click(d, kCarve);
            Click(d, button);
        });
        EXPECT_EQ(offered, kDefaultFieldColour);
        EXPECT_FALSE(shownChecked);
        // The colour is written as red, green and blue hex digits in lower case: 0xE0A020 becomes
        // "#e0a020".
        EXPECT_EQ(tip, QStringLiteral("#e0a020"));
        EXPECT_EQ(field.colour, button == 1 ? 0xE0A020u : kDefaultFieldColour) << button;
        EXPECT_EQ(field.carves, button == 1) << button;
    }
}

TEST(FieldModifyDialog, CancelledColourChoiceKeepsTheColour) {
    LField field = MakeField();
    field.colour = 0x123456;
    field.carves = true;
    QBFieldModifyDlg dialog(&field, nullptr);
    // No colour comes back, as when the user leaves the colour dialog without choosing. OK must
    // then store 0x123456 again, and the Carve box keeps the state it was opened with.
    dialog.chooseColour_ = [](std::uint32_t) { return std::optional<std::uint32_t>(); };
    bool shownChecked = false;
    RunModal<QBFieldModifyDlg>(dialog, [&](QBFieldModifyDlg& d) {
        shownChecked = d.carveCheck_->isChecked();
        Click(d, 108);
        Click(d, 1);
    });
    EXPECT_TRUE(shownChecked);
    EXPECT_EQ(field.colour, 0x123456u);
    EXPECT_TRUE(field.carves);
}
