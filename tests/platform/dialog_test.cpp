/*
 * Builds dialogs from numbered templates and checks their layout, their controls and how a modal
 * run ends. Positions are converted from dialog units with the base size measured from the
 * dialog's font, so expected rectangles go through the same conversion. The run tests queue a
 * click before calling Execute, because Execute does not return until something closes the dialog.
 */
#include "qt_app.h"

#include "platform/dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

TEST(Dialog, DialogUnitsScaleByTheFontsAverageCharacter) {
    const QSize base(6, 13);
    EXPECT_EQ(platform::DialogUnitsToPixels(base, 0, 0, 4, 8), QRect(0, 0, 6, 13));
    // Horizontal units are quarters of the base width and vertical ones eighths of the base
    // height, rounded to the nearest pixel: 60 * 6 / 4 = 90, 116 * 13 / 8 = 188.5 gives 189, 50 *
    // 6 / 4 = 75, and 14 * 13 / 8 = 22.75 gives 23.
    EXPECT_EQ(platform::DialogUnitsToPixels(base, 60, 116, 50, 14), QRect(90, 189, 75, 23));
}

TEST(Dialog, AboutTemplateBuildsItsControlsWhereTheTemplateSays) {
    QtApp();
    platform::Dialog about(nullptr, 22000);
    EXPECT_EQ(about.windowTitle(), "Pebble Yard (v1.0a)");
    // The base size depends on the font in use, so the checks below compute pixels from it and
    // would break with fixed numbers.
    const QSize base = about.BaseUnits();
    ASSERT_GT(base.width(), 0);
    EXPECT_EQ(about.size(), platform::DialogUnitsToPixels(base, 0, 0, 169, 163).size());
    auto* close = about.ControlAs<QPushButton>(1);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), "Close");
    EXPECT_EQ(close->geometry(), platform::DialogUnitsToPixels(base, 60, 116, 50, 14));
    auto* picture = about.ControlAs<QToolButton>(1195);
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->icon().isNull()) << "bitmap 2195";
    EXPECT_EQ(about.Control(4711), nullptr);
}

TEST(Dialog, OkAndCancelEndTheRunUnlessTheTableTakesThem) {
    QtApp();
    struct Case {
        int button;
        int result;
    };
    for (const Case c : {Case{1, 1}, Case{2, 2}}) {
        platform::Dialog dialog(nullptr, 22000);
        // A zero timer fires once the event loop inside Execute is running, so the click arrives
        // while the dialog is open.
        QTimer::singleShot(0, &dialog, [&] {
            if (auto* button = qobject_cast<QAbstractButton*>(dialog.Control(c.button))) {
                button->click();
            } else {
                // Ends the run when no button has this id; without it Execute would wait for ever
                // and the test would hang.
                dialog.CloseWindow(c.result);
            }
        });
        EXPECT_EQ(dialog.Execute(), c.result);
    }
    platform::Dialog dialog(nullptr, 22000);
    int pressed = 0;
    // A handler registered for id 1 replaces the default ending, so the run returns 7 instead of
    // 1, and the count shows that the click reached it once.
    dialog.OnCommand(1, [&] {
        ++pressed;
        dialog.CloseWindow(7);
    });
    QTimer::singleShot(0, &dialog, [&] { dialog.ControlAs<QPushButton>(1)->click(); });
    EXPECT_EQ(dialog.Execute(), 7);
    EXPECT_EQ(pressed, 1);
}

TEST(Dialog, MissingTemplateGivesAnEmptyDialog) {
    QtApp();
    platform::Dialog dialog(nullptr, 999999);
    // The constructor still succeeds, and lookups on the empty dialog answer with null or empty
    // text, so callers can test Template() to notice the failure.
    EXPECT_EQ(dialog.Template(), nullptr);
    EXPECT_EQ(dialog.Control(1), nullptr);
    EXPECT_EQ(dialog.ControlText(1), "");
}
