#pragma once
// A view that edits a text file document as plain text: the file's text is loaded when
// the view is made and written back on Save and Save As, with its encoding and line
// endings kept. Answers Undo, Cut, Copy, Paste, Delete and Clear All, and Find, Replace
// and Find Next with modeless search dialogs. The frame's caption marks unsaved changes.
//
// Paste's state is kept rather than asked at idle time: asking the X clipboard is a round
// trip to its owner whose reply wakes the event loop, which would then ask again. It is
// asked once when the view is made, when the clipboard changes and when the view gains the
// focus.

#include "platform/find_replace_dialog.h"
#include "platform/plain_text_edit.h"
#include "platform/text_format.h"
#include "platform/text_search.h"
#include "platform/view.h"

#include <QPointer>

namespace platform {

class TextFileDocument;

class EditView : public PlainTextEdit, public View {
    Q_OBJECT
public:
    // Loads the document's file when it has a path (or its recovery copy, when it has one:
    // the text then starts modified); a file that cannot be read is reported and leaves
    // the view not OK, so it is never saved over.
    explicit EditView(TextFileDocument& document, QWidget* parent = nullptr);
    ~EditView() override;

    QWidget* GetWindow() override { return this; }
    bool IsOK() const override { return loaded_; }
    // The document's caption, with " *" while the text has unsaved changes.
    QString Caption() const override;

    // Writes the text to the document's file in place (through a temporary beside it).
    // On failure says so and keeps the text and its changed state.
    bool SaveText();
    const TextFormat& Format() const { return format_; }
    // The text encoded as saving would write it (for a recovery copy).
    QByteArray RecoveryBytes() const;

    // The search state the dialogs and Find Next share.
    SearchOptions searchOptions;
    // Searches with searchOptions from the selection; selects the match, or says that
    // there is none. True when found.
    bool FindNext();
    // Puts the replacement over the selection when it is a match, then finds the next.
    bool ReplaceNext();
    // Replaces every match and says how many; the number replaced.
    int ReplaceEverything();
    // Whether the clipboard held something to paste when last asked.
    bool ClipboardPasteable() const { return pasteable_; }

    // The open Find or Replace dialog, or null.
    FindReplaceDialog* SearchDialog() const { return searchDialog_; }

    // Commands, also reached through the command chain.
    void CmEditUndo() { undo(); }
    void CmEditRedo() { redo(); }
    void CmEditCut() { cut(); }
    void CmEditCopy() { copy(); }
    void CmEditPaste() { paste(); }
    void CmEditDelete();
    void CmEditClear();
    void CmEditFind();
    void CmEditReplace();
    void CmEditFindNext();

signals:
    // A find went on past the end of the text from the top (down), or past the top from
    // the end (up).
    void searchWrapped(bool down);

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    void SetUpCommands();
    void AskClipboard();
    void LoadText();
    void OpenSearchDialog(int kind);
    void TakeDialogOptions();
    void ShowMessage(const QString& text, unsigned flags);
    void OnModificationChanged(bool changed);

    bool loaded_ = true;
    bool pasteable_ = false;
    // Whether the text came from a recovery copy rather than the document's file.
    bool recovered_ = false;
    TextFormat format_;
    // The file's bytes and the text they gave, so that a text saved as it was loaded
    // is written back byte for byte (mixed line endings and all).
    QByteArray loadedBytes_;
    QString loadedText_;
    QPointer<FindReplaceDialog> searchDialog_;
    TextSearcher searcher_;
};

} // namespace platform
