#pragma once
// The question asked at start-up for each recovery copy of a run that died: recover the
// document, discard the copy, or keep it and ask again at the next start. Tests install
// a hook that answers instead of a window being shown.

#include <QString>

#include <functional>

class QWidget;

namespace platform {

enum class RecoveryChoice { Recover, Discard, Later };

// Asks modally over owner; closing the box (Escape) is Later, so nothing is lost.
RecoveryChoice AskAboutRecoveryCopy(QWidget* owner, const QString& text, const QString& caption);

using RecoveryPromptHook = std::function<RecoveryChoice(const QString& text)>;
// While set, AskAboutRecoveryCopy returns what hook answers and shows nothing.
void SetRecoveryPromptHook(RecoveryPromptHook hook);

} // namespace platform
