// The render settings dialog: what each opening shows, what a preset writes, what is
// remembered between runs and what Close leaves alone.

#include "platform/qt_app.h"

#include "gui/povedit/qb_pov_render_dlg.h"
#include "platform/command_ids.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// Each test opens the real dialog modally through Run, works its combos and edits from inside the
// event loop, and ends it with a button or the close box. What the test then checks lives outside
// the dialog object: the global record povRenderXfer and the static presetIndex and qualityIndex.
// The two follow different rules: the indexes change as soon as a combo changes, while the record
// takes the dialog's contents when it ends with OK. As this state outlives a dialog, SetUp resets
// it before each test, and a second Run shows what reopening reads back.
class RenderDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first because Qt widgets need an application object before they are constructed.
        QtApp();
        // The program starts with an empty record, the first preset and the best quality.
        povRenderXfer = QBPOVRenderDlgXfer{};
        QBPOVRenderDlg::presetIndex = 0;
        QBPOVRenderDlg::qualityIndex = 9;
    }

    // Runs the dialog modally; act sees it open and ends it.
    static int Run(const std::function<void(QBPOVRenderDlg&)>& act) {
        QBPOVRenderDlg dialog(nullptr);
        // The zero timer is queued before the modal loop starts and can fire only once Execute
        // runs it. Capturing act and dialog by reference is sound because both outlive Execute.
        // The act has to end the dialog, or Execute does not return.
        QTimer::singleShot(0, &dialog, [&] { act(dialog); });
        return dialog.Execute();
    }
    static void Press(QBPOVRenderDlg& dialog, int id) {
        // click() sends the same clicked signal as a mouse press, so the dialog's own handlers
        // run.
        dialog.ControlAs<QPushButton>(id)->click();
    }
};

TEST_F(RenderDlgTest, FirstOpeningShowsSmallestPresetAndBestQuality) {
    const int result = Run([](QBPOVRenderDlg& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("POVRay v2.2 Renderer"));
        EXPECT_EQ(dialog.presetCombo->currentText(), QStringLiteral("112 X 84"));
        EXPECT_EQ(dialog.widthEdit->text(), QStringLiteral("112"));
        EXPECT_EQ(dialog.heightEdit->text(), QStringLiteral("84"));
        EXPECT_EQ(dialog.qualityCombo->currentText(), QStringLiteral("9 - Best"));
        ASSERT_EQ(dialog.presetCombo->count(), 10);
        EXPECT_EQ(dialog.presetCombo->itemText(9), QStringLiteral("1600 X 1280"));
        ASSERT_EQ(dialog.qualityCombo->count(), 10);
        EXPECT_EQ(dialog.qualityCombo->itemText(0), QStringLiteral("0 - Poorest"));
        // Item 4 is a bare number, while items 0 and 9 at the two ends also carry a word.
        EXPECT_EQ(dialog.qualityCombo->itemText(4), QStringLiteral("4"));
        EXPECT_EQ(dialog.widthEdit->maxLength(), 254);
        // Closed, the preset list is one line and leaves the W and H edits uncovered.
        EXPECT_LT(dialog.presetCombo->geometry().bottom(), dialog.widthEdit->geometry().top());
        Press(dialog, platform::kIdCancel);
    });
    EXPECT_EQ(result, platform::kIdCancel);
}

TEST_F(RenderDlgTest, PresetWritesWidthAndHeightAtOnceAndIsShownOnReopening) {
    EXPECT_EQ(Run([](QBPOVRenderDlg& dialog) {
                  // setCurrentIndex signals the change before it returns, so the edits can be
                  // checked on the next line.
                  dialog.presetCombo->setCurrentIndex(6);
                  EXPECT_EQ(dialog.widthEdit->text(), QStringLiteral("800"));
                  EXPECT_EQ(dialog.heightEdit->text(), QStringLiteral("600"));
                  dialog.presetCombo->setCurrentIndex(9);
                  EXPECT_EQ(dialog.widthEdit->text(), QStringLiteral("1600"));
                  EXPECT_EQ(dialog.heightEdit->text(), QStringLiteral("1280"));
                  // Going back from 9 to 6 shows that the last choice wins: 800 and 600 must
                  // replace 1600 and 1280.
                  dialog.presetCombo->setCurrentIndex(6);
                  Press(dialog, platform::kIdOk);
              }),
              platform::kIdOk);
    EXPECT_EQ(QBPOVRenderDlg::presetIndex, 6);
    EXPECT_STREQ(povRenderXfer.widthText, "800");
    EXPECT_STREQ(povRenderXfer.heightText, "600");
    EXPECT_EQ(povRenderXfer.presetList.selection, 6);
    // The quality list was not touched, yet OK transfers it too: ten strings and the selection 9
    // set by SetUp.
    ASSERT_EQ(povRenderXfer.qualityList.strings.size(), 10u);
    EXPECT_EQ(povRenderXfer.qualityList.selection, 9);
    // This is a new dialog object, so what it shows can come only from the state kept outside it.
    Run([](QBPOVRenderDlg& dialog) {
        EXPECT_EQ(dialog.presetCombo->currentText(), QStringLiteral("800 X 600"));
        EXPECT_EQ(dialog.widthEdit->text(), QStringLiteral("800"));
        EXPECT_EQ(dialog.heightEdit->text(), QStringLiteral("600"));
        Press(dialog, platform::kIdCancel);
    });
}

TEST_F(RenderDlgTest, TypedValuesAreOverwrittenByThePresetOnReopening) {
    Run([](QBPOVRenderDlg& dialog) {
        dialog.presetCombo->setCurrentIndex(3);
        // The typing has to follow the preset choice, since choosing a preset rewrites both edits.
        dialog.widthEdit->setText(QStringLiteral("333"));
        dialog.heightEdit->setText(QStringLiteral("222"));
        Press(dialog, platform::kIdOk);
    });
    EXPECT_STREQ(povRenderXfer.widthText, "333") << "Render keeps what was typed";
    EXPECT_STREQ(povRenderXfer.heightText, "222");
    Run([](QBPOVRenderDlg& dialog) {
        // The record holds 333 and 222, but the remembered preset 3 is applied on opening and puts
        // 320 and 240 in the edits.
        EXPECT_EQ(dialog.widthEdit->text(), QStringLiteral("320"));
        EXPECT_EQ(dialog.heightEdit->text(), QStringLiteral("240"));
        Press(dialog, platform::kIdCancel);
    });
}

TEST_F(RenderDlgTest, QualityIsRememberedWhenChosenEvenAfterClose) {
    Run([](QBPOVRenderDlg& dialog) {
        dialog.qualityCombo->setCurrentIndex(4);
        Press(dialog, platform::kIdCancel);
    });
    // The dialog ended with Cancel, so the 4 was stored by the change of the combo and not by a
    // transfer at the end.
    EXPECT_EQ(QBPOVRenderDlg::qualityIndex, 4);
    Run([](QBPOVRenderDlg& dialog) {
        EXPECT_EQ(dialog.qualityCombo->currentText(), QStringLiteral("4"));
        dialog.close(); // the window's close box ends it as Close does
    });
    EXPECT_EQ(QBPOVRenderDlg::qualityIndex, 4);
}

TEST_F(RenderDlgTest, CloseNeverChangesTheRecord) {
    // A first run with OK fills the record, so the later comparison is against real values: width
    // 640, height 84 and the two lists.
    Run([](QBPOVRenderDlg& dialog) {
        dialog.widthEdit->setText(QStringLiteral("640"));
        Press(dialog, platform::kIdOk);
    });
    // A copy by value, taken before the second run, gives the checks below something that run
    // cannot reach through povRenderXfer.
    const QBPOVRenderDlgXfer before = povRenderXfer;
    Run([](QBPOVRenderDlg& dialog) {
        dialog.presetCombo->setCurrentIndex(8);
        dialog.widthEdit->setText(QStringLiteral("5"));
        Press(dialog, platform::kIdCancel);
    });
    EXPECT_STREQ(povRenderXfer.widthText, before.widthText);
    EXPECT_STREQ(povRenderXfer.heightText, before.heightText);
    EXPECT_EQ(povRenderXfer.presetList.selection, before.presetList.selection);
    EXPECT_EQ(povRenderXfer.presetList.strings, before.presetList.strings);
    EXPECT_EQ(povRenderXfer.qualityList.strings, before.qualityList.strings);
    // The record keeps its old selection while the static index has moved to 8, so the two differ
    // after Cancel.
    EXPECT_EQ(QBPOVRenderDlg::presetIndex, 8) << "the preset is remembered when chosen";
}

TEST_F(RenderDlgTest, PresetOutsideTheTableChangesNothing) {
    Run([](QBPOVRenderDlg& dialog) {
        dialog.widthEdit->setText(QStringLiteral("7"));
        // The table has ten presets, 0 to 9, so 10 and -1 are the nearest indexes outside it at
        // either end. The typed 7 would be lost if either call wrote to the edits.
        dialog.ApplyPreset(10);
        dialog.ApplyPreset(-1);
        EXPECT_EQ(dialog.widthEdit->text(), QStringLiteral("7"));
        // 84 is still the height that preset 0 set on opening.
        EXPECT_EQ(dialog.heightEdit->text(), QStringLiteral("84"));
        Press(dialog, platform::kIdCancel);
    });
}

} // namespace
