// A name in a message is shown as it is: "<h1>BIG<i>x.qmd" is a file name, not markup.

#include "qt_app.h"

#include "platform/message_box.h"
#include "platform/recovery_prompt.h"
#include "platform/status_bar.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The tags make this text look like rich text to a QLabel left to detect the format itself, which
// would then swallow them and enlarge the name.
const QString kMarkupName = QStringLiteral("The file <h1>BIG<i>x.qmd could not be read.");

// The label of the box that shows text, read while the box is open; the box is then closed.
QLabel* LabelOfOpenBox(const std::function<void()>& show) {
    QLabel* shown = nullptr;
    // The box blocks inside show, so the search is queued first and runs from the box's own event
    // loop. Queued after show, it would never see an open box.
    QTimer::singleShot(0, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(top);
            if (box != nullptr && box->isVisible()) {
                for (QLabel* label : box->findChildren<QLabel*>()) {
                    if (label->text() == kMarkupName) {
                        shown = label;
                        EXPECT_EQ(label->textFormat(), Qt::PlainText);
                    }
                }
                // Closing the box is what lets show return; it happens whether or not the label
                // was found.
                box->reject();
            }
        }
    });
    show();
    return shown;
}

TEST(MessageText, NamesInMessagesAreNeverReadAsMarkup) {
    QtApp();
    // With the hooks emptied, real boxes open, which the search among the top-level widgets
    // depends on.
    platform::SetMessageBoxHook({});
    platform::SetRecoveryPromptHook({});
    EXPECT_NE(LabelOfOpenBox([] {
                  platform::MessageBox(nullptr, kMarkupName, QStringLiteral("Pebble Yard"),
                                       platform::kMbOk | platform::kMbIconExclamation);
              }),
              nullptr)
        << "the message box";
    EXPECT_NE(LabelOfOpenBox([] {
                  platform::AskAboutRecoveryCopy(nullptr, kMarkupName,
                                                 QStringLiteral("Pebble Yard"));
              }),
              nullptr)
        << "the recovery question";

    platform::StatusBar bar({}, 8);
    bar.SetHintText(kMarkupName);
    // Without this flag the test would pass when no label carries the text, since the format check
    // would then never run.
    bool found = false;
    for (QLabel* label : bar.findChildren<QLabel*>()) {
        if (label->text() == kMarkupName) {
            found = true;
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << "the status bar";
        }
    }
    EXPECT_TRUE(found);
}

} // namespace
