#pragma once
// Message boxes with the classic button and icon choices. Tests install a hook that
// receives each message instead of a window being shown.

#include <QString>

#include <functional>

class QWidget;

namespace platform {

enum MessageBoxFlags : unsigned {
    kMbOk = 0x0,
    kMbOkCancel = 0x1,
    kMbYesNoCancel = 0x3,
    kMbYesNo = 0x4,
    kMbIconStop = 0x10,
    kMbIconQuestion = 0x20,
    kMbIconExclamation = 0x30,
    kMbIconInformation = 0x40,
};

// Answers, as the button ids of the box.
enum MessageBoxAnswer { kIdOkAnswer = 1, kIdCancelAnswer = 2, kIdYes = 6, kIdNo = 7 };

// Shows text modally over owner (none: no owner) and returns the button chosen.
int MessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned flags);

using MessageBoxHook =
    std::function<int(const QString& text, const QString& caption, unsigned flags)>;
// While set, MessageBox returns what hook answers and shows nothing.
void SetMessageBoxHook(MessageBoxHook hook);

} // namespace platform
