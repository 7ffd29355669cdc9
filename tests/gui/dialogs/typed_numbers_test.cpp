// Numbers in the dialogs: shown and read with a point under a comma-decimal locale (a
// comma typed in a number without a point stands for it), and a number that is not finite
// refused with a message, the old value kept.

#include "modal_helper.h"
#include "support/comma_locale.h"

#include "core/model/field.h"
#include "gui/dialogs/qb_field_modify_dlg.h"
#include "gui/dialogs/qb_tessellate_params_dlg.h"
#include "platform/message_box.h"

#include <gtest/gtest.h>

namespace {

enum { kLocX = 101, kLocY, kLocZ, kDisX, kDisY, kDisZ, kStrength };
enum { kOk = 1, kDetail = 102 };

// "1e999" is too large for a double. "1e39" still fits a double but not a float, whose largest
// value is about 3.4e38, so checking the double alone would let it pass. The last entry has a
// blank before and a letter after a form that the C library reads as NaN.
const char* const kNotFinite[] = {"nan", "inf", "-Infinity", "1e999", "1e39", " NAN(1)x"};

// Collects the messages shown while it lives.
class MessageCatcher {
public:
    // The hook keeps a pointer to this object and is shared by the whole program, so the
    // destructor has to take it out again. It answers OK by itself, so that no real box waits for
    // a click inside the dialog's loop.
    MessageCatcher() {
        platform::SetMessageBoxHook([this](const QString& text, const QString&, unsigned) {
            messages.push_back(text);
            return platform::kIdOkAnswer;
        });
    }
    ~MessageCatcher() { platform::SetMessageBoxHook({}); }
    std::vector<QString> messages;
};

LField SomeField() {
    LField field;
    field.location[0] = 0.64f;
    field.location[1] = 0.09f;
    field.strength = 1.25f;
    return field;
}

TEST(TypedNumbers, FieldModifyUsesPointsUnderACommaLocale) {
    // The locale is switched before the dialog is made, so that formatting the numbers is tested
    // under it as well as reading them.
    CommaLocale german;
    ASSERT_COMMA_LOCALE(german);
    LField field = SomeField();
    QBFieldModifyDlg dialog(&field, nullptr);
    QString shownX, shownStrength;
    const int result = RunModal<QBFieldModifyDlg>(dialog, [&](QBFieldModifyDlg& d) {
        shownX = d.ControlText(kLocX);
        shownStrength = d.ControlText(kStrength);
        Type(d, kLocY, "0.2");
        // Read with a point only, "1,5" would stop at the comma and give 1.
        Type(d, kStrength, "1,5");
        Click(d, kOk);
    });
    EXPECT_EQ(result, kOk);
    EXPECT_EQ(shownX, QStringLiteral(" -0.64")) << "the centre, minus the location";
    EXPECT_EQ(shownStrength, QStringLiteral("  1.25"));
    EXPECT_EQ(field.location[1], -0.2f) << "the centre, minus the location";
    EXPECT_EQ(field.strength, 1.5f) << "a comma stands for the point";
}

TEST(TypedNumbers, FieldModifyRefusesNumbersThatAreNotFinite) {
    for (const char* typed : kNotFinite) {
        SCOPED_TRACE(typed);
        MessageCatcher catcher;
        LField field = SomeField();
        const LField before = field;
        QBFieldModifyDlg dialog(&field, nullptr);
        QString afterRefusal;
        const int result = RunModal<QBFieldModifyDlg>(dialog, [&](QBFieldModifyDlg& d) {
            // This edit is acceptable on its own and would store -1.5. It is here to show that one
            // refused number keeps the others from being stored too, so all of them have to be
            // checked before the first is written.
            Type(d, kLocX, "1.5abc");
            Type(d, kLocY, typed);
            Click(d, kOk);
            afterRefusal = d.ControlText(kLocY);
        });
        // Nothing in the dialog returns -1: it is RunModal that closes a dialog still open after
        // the action, and so shows that OK was refused.
        EXPECT_EQ(result, -1) << "the dialog stays open";
        ASSERT_EQ(catcher.messages.size(), 1u);
        EXPECT_TRUE(catcher.messages[0].contains(QString::fromLatin1(typed)));
        EXPECT_EQ(afterRefusal, QStringLiteral(" -0.09")) << "the old centre is back";
        EXPECT_EQ(field.location[0], before.location[0]) << "nothing is stored";
        EXPECT_EQ(field.location[1], before.location[1]);
    }
}

TEST(TypedNumbers, VolumeDialogRefusesNumbersThatAreNotFinite) {
    for (const char* typed : kNotFinite) {
        SCOPED_TRACE(typed);
        MessageCatcher catcher;
        // The transfer text fills the edit when the dialog opens and is also where OK would store
        // the new one. It is set afresh for each case, and it has to come back unchanged after a
        // refusal.
        SetTransferText(tessellateParamsXfer.detailLevel, "0.370000");
        QBTessellateParamsDlg dialog(nullptr);
        QString afterRefusal;
        const int result = RunModal<QBTessellateParamsDlg>(dialog, [&](QBTessellateParamsDlg& d) {
            Type(d, kDetail, typed);
            Click(d, kOk);
            afterRefusal = d.ControlText(kDetail);
        });
        EXPECT_EQ(result, -1);
        EXPECT_EQ(catcher.messages.size(), 1u);
        EXPECT_EQ(afterRefusal, QStringLiteral("0.370000"));
        EXPECT_STREQ(tessellateParamsXfer.detailLevel, "0.370000");
    }
}

} // namespace
