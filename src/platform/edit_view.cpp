/*
 * Edits a text document in a plain-text widget: LoadText decodes the file at construction,
 * SaveText writes the text back, and the command handlers run the edit and search actions. The
 * editor's modified flag drives both the document's dirty flag, through OnModificationChanged, and
 * the star in the caption. Searches go through searchOptions, which is filled from the modeless
 * dialog just before each of its requests and reused by Find Next.
 */
#include "platform/edit_view.h"

#include "platform/application.h"
#include "platform/command_ids.h"
#include "platform/find_replace_dialog.h"
#include "platform/mdi_child.h"
#include "platform/message_box.h"
#include "platform/resource_loader.h"
#include "platform/text_file_document.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QTextBlock>

namespace platform {

namespace {

constexpr int kStrCannotFind = 32540; // "%s": the text searched for
constexpr int kStrUnableRead = 32552; // "%s": the file
constexpr int kStrUnableWrite = 32553;
constexpr int kStrReplaceAll = 32584; // "%d": how many
constexpr int kTabColumns = 8;

// The editor's text with lines separated by '\n'. The raw form, because the plain-text
// form turns non-breaking spaces into spaces.
QString EditorText(const QPlainTextEdit& editor) {
    // toRawText separates paragraphs with U+2029. Swapping that for '\n' lets the result be
    // compared with loadedText_ and passed to EncodeText.
    QString text = editor.document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

} // namespace

EditView::EditView(TextFileDocument& document, QWidget* parent)
    : PlainTextEdit(parent), View(document) {
    RegisterWindow(this, false);
    document.SetEditor(this);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Measured after setFont, since the width of a space depends on the font: at 9 pixels a space,
    // the tab stops are 72 pixels apart.
    setTabStopDistance(kTabColumns * fontMetrics().horizontalAdvance(QLatin1Char(' ')));
    LoadText();
    // Connected after LoadText, so that filling the editor does not count as an edit, and before
    // the setModified(true) below, so that a recovered text also makes the document dirty.
    connect(this->document(), &QTextDocument::modificationChanged, this,
            &EditView::OnModificationChanged);
    connect(this->document(), &QTextDocument::contentsChanged, this,
            [this] { GetDocument().NoteContentChanged(); });
    SetUpCommands();
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &EditView::AskClipboard);
    AskClipboard();
    if (recovered_) {
        // A recovery copy holds edits that its file does not: the text starts modified.
        this->document()->setModified(true);
    }
}

EditView::~EditView() {
    auto& document = static_cast<TextFileDocument&>(GetDocument());
    // Only the registered editor takes itself out; if another view has registered since, its
    // pointer stays.
    if (document.Editor() == this) {
        document.SetEditor(nullptr);
    }
}

void EditView::SetUpCommands() {
    OnCommand(kCmEditUndo, [this] { CmEditUndo(); });
    OnCommand(kCmEditRedo, [this] { CmEditRedo(); });
    OnCommand(kCmEditCut, [this] { CmEditCut(); });
    OnCommand(kCmEditCopy, [this] { CmEditCopy(); });
    OnCommand(kCmEditPaste, [this] { CmEditPaste(); });
    OnCommand(kCmEditDelete, [this] { CmEditDelete(); });
    OnCommand(kCmEditClear, [this] { CmEditClear(); });
    OnCommand(kCmEditFind, [this] { CmEditFind(); });
    OnCommand(kCmEditReplace, [this] { CmEditReplace(); });
    OnCommand(kCmEditFindNext, [this] { CmEditFindNext(); });
    // Captured by value in the Cut handler below, because the handlers outlive this function.
    const auto hasSelection = [this](CommandEnabler& e) { e.Enable(textCursor().hasSelection()); };
    OnCommandEnable(kCmEditUndo,
                    [this](CommandEnabler& e) { e.Enable(document()->isUndoAvailable()); });
    OnCommandEnable(kCmEditRedo,
                    [this](CommandEnabler& e) { e.Enable(document()->isRedoAvailable()); });
    OnCommandEnable(kCmEditCut, [this, hasSelection](CommandEnabler& e) {
        // The helper sets the state from the selection and the next line narrows it, so Cut needs
        // both a selection and an editable text.
        hasSelection(e);
        e.Enable(e.Enabled() && !isReadOnly());
    });
    OnCommandEnable(kCmEditCopy, hasSelection);
    OnCommandEnable(kCmEditPaste,
                    [this](CommandEnabler& e) { e.Enable(pasteable_ && !isReadOnly()); });
    OnCommandEnable(kCmEditDelete, hasSelection);
    OnCommandEnable(kCmEditClear, [this](CommandEnabler& e) { e.Enable(!document()->isEmpty()); });
    OnCommandEnable(kCmEditFindNext,
                    [this](CommandEnabler& e) { e.Enable(!searchOptions.findWhat.isEmpty()); });
}

void EditView::AskClipboard() {
    // The editor's own test of what it accepts, so the Paste command follows the same rule as the
    // widget.
    pasteable_ = canInsertFromMimeData(QGuiApplication::clipboard()->mimeData());
}

void EditView::focusInEvent(QFocusEvent* event) {
    AskClipboard();
    PlainTextEdit::focusInEvent(event);
}

void EditView::LoadText() {
    const auto& file = static_cast<const FileDocument&>(GetDocument());
    const QString path = file.HasContentSource() ? file.ContentSource() : file.GetDocPath();
    // With neither a recovery copy nor a path there is nothing to load: the view stays empty and
    // OK.
    if (path.isEmpty()) {
        return;
    }
    QByteArray bytes;
    if (!file.ReadFile(bytes)) {
        loaded_ = false;
        ShowMessage(LoadString(kStrUnableRead).replace(QLatin1String("%s"), path),
                    kMbOk | kMbIconExclamation);
        return;
    }
    // Must be read before the next line clears the content source. After that, reads go to the
    // document's own file again.
    recovered_ = file.HasContentSource();
    static_cast<FileDocument&>(GetDocument()).ReadContentsFrom(QString());
    DecodedText decoded = DecodeText(bytes);
    format_ = decoded.format;
    // One paragraph per line; the plain-text layout handles long files in pieces.
    document()->setUndoRedoEnabled(false);
    // Undo is off while the text goes in, so the load leaves no undo step and Undo cannot take the
    // user back to an empty editor.
    setPlainText(decoded.text);
    document()->setUndoRedoEnabled(true);
    document()->setModified(false);
    if (recovered_) {
        // Saving must write the text even when it equals the copy it came from.
        return;
    }
    // Kept as a pair for SaveText, which writes these bytes again when the text still equals
    // loadedText_. After a recovery both stay unset. The text is moved only now because
    // setPlainText needed it above.
    loadedBytes_ = std::move(bytes);
    loadedText_ = std::move(decoded.text);
}

QByteArray EditView::RecoveryBytes() const {
    return EncodeText(EditorText(*this), format_);
}

QString EditView::Caption() const {
    QString caption = View::Caption();
    if (document()->isModified()) {
        caption += QLatin1String(" *");
    }
    return caption;
}

bool EditView::SaveText() {
    const QString text = EditorText(*this);
    // An empty text equals an unset loadedText_ too, so the null test is what sends new and
    // recovered texts through EncodeText even when they are empty.
    const bool unchanged = text == loadedText_ && !loadedBytes_.isNull();
    const QByteArray bytes = unchanged ? loadedBytes_ : EncodeText(text, format_);
    auto& file = static_cast<const FileDocument&>(GetDocument());
    QString why;
    // The path is tested first, so an untitled document never reaches WriteFile; its message then
    // carries no system reason.
    if (GetDocument().GetDocPath().isEmpty() || !file.WriteFile(bytes, &why)) {
        QString text =
            LoadString(kStrUnableWrite).replace(QLatin1String("%s"), GetDocument().GetDocPath());
        if (!why.isEmpty()) {
            text += QLatin1Char('\n') + why;
        }
        ShowMessage(text, kMbOk | kMbIconExclamation);
        return false;
    }
    // Reached only after a successful write. What was saved becomes the new baseline, so saving
    // again without edits writes the same bytes.
    loadedBytes_ = bytes;
    loadedText_ = text;
    document()->setModified(false);
    // setModified signals only when the flag flips, and the slot then clears the dirty flag
    // already. This call covers a document that was marked dirty while its text was not modified.
    GetDocument().SetDirty(false);
    return true;
}

// Runs when the modified flag flips, not on each keystroke. The document gets the new state first,
// then the nearest MdiChild around the view is told to update its caption.
void EditView::OnModificationChanged(bool changed) {
    GetDocument().SetDirty(changed);
    for (QWidget* up = parentWidget(); up != nullptr; up = up->parentWidget()) {
        if (auto* frame = qobject_cast<MdiChild*>(up)) {
            frame->UpdateCaption();
            break;
        }
    }
}

void EditView::CmEditDelete() {
    textCursor().removeSelectedText();
}

void EditView::CmEditClear() {
    // Through a cursor rather than clear(), so that Undo brings the text back.
    QTextCursor all(document());
    all.select(QTextCursor::Document);
    all.removeSelectedText();
}

void EditView::CmEditFind() {
    OpenSearchDialog(static_cast<int>(FindReplaceDialog::Kind::Find));
}

void EditView::CmEditReplace() {
    OpenSearchDialog(static_cast<int>(FindReplaceDialog::Kind::Replace));
}

void EditView::CmEditFindNext() {
    if (!searchOptions.findWhat.isEmpty()) {
        FindNext();
    }
}

void EditView::OpenSearchDialog(int kindValue) {
    const auto kind = static_cast<FindReplaceDialog::Kind>(kindValue);
    // One dialog at a time: asking for the other kind closes the open one. WA_DeleteOnClose
    // deletes it later, not inside close(), so the pointer is cleared by hand to make the next
    // test build a new dialog.
    if (searchDialog_ != nullptr && searchDialog_->GetKind() != kind) {
        searchDialog_->close();
        searchDialog_ = nullptr;
    }
    if (searchDialog_ == nullptr) {
        const QTextCursor cursor = textCursor();
        // A copy, so that text offered from the selection does not change searchOptions until the
        // user makes a request in the dialog.
        SearchOptions start = searchOptions;
        // A selection on one line is what the user most likely wants to find.
        if (cursor.hasSelection() && !cursor.selectedText().contains(QChar::ParagraphSeparator)) {
            start.findWhat = cursor.selectedText();
        }
        auto* dialog = new FindReplaceDialog(this, kind, start);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // Each request takes the dialog's options first, so the search uses what the dialog holds
        // at that moment.
        connect(dialog, &FindReplaceDialog::findNextRequested, this, [this] {
            TakeDialogOptions();
            FindNext();
        });
        connect(dialog, &FindReplaceDialog::replaceRequested, this, [this] {
            TakeDialogOptions();
            ReplaceNext();
        });
        connect(dialog, &FindReplaceDialog::replaceAllRequested, this, [this] {
            TakeDialogOptions();
            ReplaceEverything();
        });
        searchDialog_ = dialog;
    }
    searchDialog_->show();
    searchDialog_->raise();
    searchDialog_->activateWindow();
}

void EditView::TakeDialogOptions() {
    if (searchDialog_ == nullptr) {
        return;
    }
    // Saved before the overwrite, so that searching from a Find dialog does not lose the
    // replacement text set earlier.
    const QString replaceWith = searchOptions.replaceWith;
    searchOptions = searchDialog_->Options();
    if (searchDialog_->GetKind() == FindReplaceDialog::Kind::Find) {
        searchOptions.replaceWith = replaceWith;
    }
}

bool EditView::FindNext() {
    const QTextCursor from = textCursor();
    const QTextCursor found = searcher_.Find(*document(), from, searchOptions);
    if (found.isNull()) {
        ShowMessage(LoadString(kStrCannotFind).replace(QLatin1String("%s"), searchOptions.findWhat),
                    kMbOk | kMbIconInformation);
        return false;
    }
    // A match that does not lie beyond the start in the search's direction was found by
    // going round (the only match, the selection itself, included).
    const bool wrapped = searchOptions.down ? found.selectionStart() < from.selectionEnd()
                                            : found.selectionStart() >= from.selectionStart();
    setTextCursor(found);
    // Going down from a selection at 10 to 14, a match at 20 lies ahead, while one at 3 gives 3 <
    // 14 and counts as wrapped. Going up, the match at 3 lies ahead and the one at 20 is wrapped,
    // as 20 >= 10.
    if (wrapped) {
        emit searchWrapped(searchOptions.down);
    }
    return true;
}

// When the selection is no match, this only finds one; the next call replaces it and moves on. The
// result tells whether a further match was found, not whether anything was replaced.
bool EditView::ReplaceNext() {
    QTextCursor cursor = textCursor();
    if (searcher_.IsMatch(cursor, searchOptions)) {
        cursor.insertText(searchOptions.replaceWith);
        // Searching up goes on before the text just put in.
        if (!searchOptions.down) {
            // insertText leaves the cursor after the new text: a 5-character replacement put in at
            // 10 leaves it at 15, and this takes it back to 10.
            cursor.setPosition(cursor.position() - searchOptions.replaceWith.size());
        }
        setTextCursor(cursor);
    }
    return FindNext();
}

int EditView::ReplaceEverything() {
    const int count = searcher_.ReplaceAll(*document(), searchOptions);
    if (count == 0) {
        ShowMessage(LoadString(kStrCannotFind).replace(QLatin1String("%s"), searchOptions.findWhat),
                    kMbOk | kMbIconInformation);
    } else {
        ShowMessage(LoadString(kStrReplaceAll).replace(QLatin1String("%d"), QString::number(count)),
                    kMbOk | kMbIconInformation);
    }
    return count;
}

void EditView::ShowMessage(const QString& text, unsigned flags) {
    // Without a current application the message box gets an empty title.
    const Application* app = Application::Current();
    MessageBox(this, text, app != nullptr ? app->Name() : QString(), flags);
}

} // namespace platform
