// Paste from the keyboard in the script view, with the keys delivered as the program gets
// them (through the accelerator table to the editor): a clipboard that offers nothing, as
// the X clipboard does while nobody owns it, pastes nothing and ends nothing; a clipboard
// with text pastes it once per key.

#include "app_fixture.h"

#include "platform/command_ids.h"
#include "platform/edit_view.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

const char kScript[] = "sphere { 0, 1 }\n";

struct ScriptApp {
    ScriptApp() : s(QString(), {WriteScript(dir.filePath("s.pov"))}) {
        editor = dynamic_cast<platform::EditView*>(s.app->ActiveView());
        if (editor != nullptr) {
            editor->setFocus();
            editor->moveCursor(QTextCursor::End);
        }
    }
    static QString WriteScript(const QString& path) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(kScript);
        }
        return path;
    }
    void Key(int key, Qt::KeyboardModifiers modifiers, const QString& text = QString()) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QCoreApplication::sendEvent(editor, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QCoreApplication::sendEvent(editor, &release);
        Flush();
        s.app->IdleAction();
    }
    QString Text() const { return editor->toPlainText(); }

    QTemporaryDir dir;
    StartedApp s;
    platform::EditView* editor = nullptr;
};

void OfferOnClipboard(QMimeData* data) {
    QGuiApplication::clipboard()->setMimeData(data);
    Flush();
}

TEST(PasteKeys, AClipboardThatOffersNothingPastesNothingAndTypingGoesOn) {
    struct Case {
        const char* name;
        int secondKey;
        Qt::KeyboardModifiers secondModifiers;
    };
    for (const Case& c : {Case{"Ctrl+V twice", Qt::Key_V, Qt::ControlModifier},
                          Case{"Ctrl+V then Shift+Insert", Qt::Key_Insert, Qt::ShiftModifier}}) {
        SCOPED_TRACE(c.name);
        ScriptApp a;
        ASSERT_NE(a.editor, nullptr);
        OfferOnClipboard(new QMimeData); // no formats at all
        EXPECT_FALSE(a.s.Frame().QueryCommandState(platform::kCmEditPaste).enabled);
        a.Key(Qt::Key_V, Qt::ControlModifier);
        a.Key(c.secondKey, c.secondModifiers);
        a.Key(Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        EXPECT_EQ(a.Text(), QString::fromLatin1(kScript) + "x");
    }
}

TEST(PasteKeys, TextOnTheClipboardIsPastedOncePerKey) {
    ScriptApp a;
    ASSERT_NE(a.editor, nullptr);
    auto* text = new QMimeData;
    text->setText(QStringLiteral("box"));
    OfferOnClipboard(text);
    EXPECT_TRUE(a.s.Frame().QueryCommandState(platform::kCmEditPaste).enabled);
    a.Key(Qt::Key_V, Qt::ControlModifier);
    a.Key(Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(a.Text(), QString::fromLatin1(kScript) + "boxbox");

    // Emptied again: Paste greys at once, from the clipboard's notice alone.
    QGuiApplication::clipboard()->clear();
    Flush();
    EXPECT_FALSE(a.s.Frame().QueryCommandState(platform::kCmEditPaste).enabled);
}

} // namespace
