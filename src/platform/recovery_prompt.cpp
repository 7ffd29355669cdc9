/*
 * Asks the user what to do with a recovery copy, or lets an installed hook answer instead. One
 * function-local hook is shared by the setter and the question, which looks at it afresh on each
 * call.
 */
#include "platform/recovery_prompt.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

namespace platform {

namespace {

RecoveryPromptHook& Hook() {
    // Built on first use, so a hook can be set however early; it starts empty, which means the box
    // is shown.
    static RecoveryPromptHook hook;
    return hook;
}

} // namespace

void SetRecoveryPromptHook(RecoveryPromptHook hook) {
    // An empty function brings the box back.
    Hook() = std::move(hook);
}

RecoveryChoice AskAboutRecoveryCopy(QWidget* owner, const QString& text, const QString& caption) {
    if (Hook()) {
        return Hook()(text);
    }
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::NoButton, owner);
    box.setObjectName(QStringLiteral("recoveryPrompt"));
    // The text names the copy's document, whose title is no markup.
    box.setTextFormat(Qt::PlainText);
    QPushButton* recover = box.addButton(QCoreApplication::translate("RecoveryPrompt", "&Recover"),
                                         QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QCoreApplication::translate("RecoveryPrompt", "&Discard"),
                                         QMessageBox::DestructiveRole);
    QPushButton* later = box.addButton(
        QCoreApplication::translate("RecoveryPrompt", "Decide &Later"), QMessageBox::RejectRole);
    box.setDefaultButton(recover);
    // Escape then counts as a click on this button, so it ends below as Later.
    box.setEscapeButton(later);
    box.exec();
    if (box.clickedButton() == recover) {
        return RecoveryChoice::Recover;
    }
    return box.clickedButton() == discard ? RecoveryChoice::Discard : RecoveryChoice::Later;
}

} // namespace platform
