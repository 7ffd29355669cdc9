/*
 * Saves and copies text through the edit view when one is set; without it, Commit goes to the base
 * class and RecoveryBytes returns false.
 */
#include "platform/text_file_document.h"

#include "platform/edit_view.h"

namespace platform {

bool TextFileDocument::Commit(bool force) {
    if (!force && !IsDirty()) {
        return true;
    }
    if (editor_ == nullptr) {
        return FileDocument::Commit(force);
    }
    return editor_->SaveText();
}

bool TextFileDocument::RecoveryBytes(QByteArray& bytes) const {
    if (editor_ == nullptr) {
        return false;
    }
    bytes = editor_->RecoveryBytes();
    return true;
}

} // namespace platform
