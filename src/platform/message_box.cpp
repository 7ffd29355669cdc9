/*
 * Answers a message from the installed hook, or else builds a modal QMessageBox from the flags and
 * turns the chosen button into an answer id. The hook gets the flags undecoded.
 */
#include "platform/message_box.h"

#include <QMessageBox>

namespace platform {

namespace {

MessageBoxHook& Hook() {
    static MessageBoxHook hook;
    return hook;
}

QMessageBox::Icon IconOf(unsigned flags) {
    // The flags hold two fields of four bits each: 0x24 gives 0x20 here, the question icon, and
    // 0x4 in MessageBox, the Yes and No buttons.
    switch (flags & 0xF0) {
    case kMbIconStop:
        return QMessageBox::Critical;
    case kMbIconQuestion:
        return QMessageBox::Question;
    case kMbIconExclamation:
        return QMessageBox::Warning;
    case kMbIconInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

void SetMessageBoxHook(MessageBoxHook hook) {
    // An empty hook brings the real boxes back, since MessageBox tests it before calling.
    Hook() = std::move(hook);
}

int MessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned flags) {
    if (Hook()) {
        return Hook()(text, caption, flags);
    }
    QMessageBox box(IconOf(flags), caption, text, QMessageBox::NoButton, owner);
    // The text names files and folders, and a name like "<h1>x.qmd" is no markup.
    box.setTextFormat(Qt::PlainText);
    switch (flags & 0xF) {
    case kMbOkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case kMbYesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case kMbYesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    // A button value not listed above, such as 0x2, gets a lone OK button.
    default:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return kIdYes;
    case QMessageBox::No:
        return kIdNo;
    case QMessageBox::Cancel:
        return kIdCancelAnswer;
    default:
        return kIdOkAnswer;
    }
}

} // namespace platform
