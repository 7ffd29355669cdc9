#include "platform/recovery_prompt.h"

#include <QMessageBox>
#include <QPushButton>

namespace platform {

namespace {

RecoveryPromptHook& Hook() {
    static RecoveryPromptHook hook;
    return hook;
}

} // namespace

void SetRecoveryPromptHook(RecoveryPromptHook hook) {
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
    QPushButton* recover = box.addButton(QStringLiteral("&Recover"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QStringLiteral("&Discard"), QMessageBox::DestructiveRole);
    QPushButton* later = box.addButton(QStringLiteral("Decide &Later"), QMessageBox::RejectRole);
    box.setDefaultButton(recover);
    box.setEscapeButton(later);
    box.exec();
    if (box.clickedButton() == recover) {
        return RecoveryChoice::Recover;
    }
    return box.clickedButton() == discard ? RecoveryChoice::Discard : RecoveryChoice::Later;
}

} // namespace platform
