#pragma once
// A file document edited as text: its text lives in an edit view, so saving asks that
// view to write the file, and the view keeps the document's dirty flag.

#include "platform/document.h"

namespace platform {

class EditView;

class TextFileDocument : public FileDocument {
public:
    using FileDocument::FileDocument;

    // The view whose text this document saves; null when it has none.
    EditView* Editor() const { return editor_; }
    void SetEditor(EditView* editor) { editor_ = editor; }

    // Writes the editor's text to the file; false, with the text kept, when that fails.
    // Without force an unchanged text is not written.
    bool Commit(bool force) override;
    bool RecoveryBytes(QByteArray& bytes) const override;

private:
    EditView* editor_ = nullptr;
};

} // namespace platform
