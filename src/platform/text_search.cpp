#include "platform/text_search.h"

#include <QTextDocument>

namespace platform {

namespace {

QTextDocument::FindFlags FlagsOf(const SearchOptions& options, bool down) {
    QTextDocument::FindFlags flags;
    if (options.matchCase) {
        flags |= QTextDocument::FindCaseSensitively;
    }
    if (options.wholeWord) {
        flags |= QTextDocument::FindWholeWords;
    }
    if (!down) {
        flags |= QTextDocument::FindBackward;
    }
    return flags;
}

} // namespace

QTextCursor FindText(const QTextDocument& document, const QTextCursor& from,
                     const SearchOptions& options) {
    if (options.findWhat.isEmpty()) {
        return {};
    }
    const QTextDocument::FindFlags flags = FlagsOf(options, options.down);
    QTextCursor found = document.find(options.findWhat, from, flags);
    if (!found.isNull()) {
        return found;
    }
    // Round the end: start again from the other end of the text.
    QTextCursor restart(const_cast<QTextDocument*>(&document));
    restart.movePosition(options.down ? QTextCursor::Start : QTextCursor::End);
    return document.find(options.findWhat, restart, flags);
}

bool IsMatch(const QTextCursor& selection, const SearchOptions& options) {
    if (!selection.hasSelection() || options.findWhat.isEmpty()) {
        return false;
    }
    const Qt::CaseSensitivity sensitivity =
        options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (selection.selectedText().compare(options.findWhat, sensitivity) != 0) {
        return false;
    }
    if (!options.wholeWord) {
        return true;
    }
    // The same selection is found again when the search starts just before it.
    QTextCursor before(selection.document());
    before.setPosition(selection.selectionStart());
    const QTextCursor again =
        selection.document()->find(options.findWhat, before, FlagsOf(options, true));
    return !again.isNull() && again.selectionStart() == selection.selectionStart() &&
           again.selectionEnd() == selection.selectionEnd();
}

int ReplaceAll(QTextDocument& document, const SearchOptions& options) {
    if (options.findWhat.isEmpty()) {
        return 0;
    }
    const QTextDocument::FindFlags flags = FlagsOf(options, true);
    QTextCursor edit(&document);
    int count = 0;
    QTextCursor found = document.find(options.findWhat, 0, flags);
    while (!found.isNull()) {
        if (count == 0) {
            edit.beginEditBlock();
        }
        edit.setPosition(found.selectionStart());
        edit.setPosition(found.selectionEnd(), QTextCursor::KeepAnchor);
        edit.insertText(options.replaceWith);
        ++count;
        found = document.find(options.findWhat, edit.position(), flags);
    }
    if (count > 0) {
        edit.endEditBlock();
    }
    return count;
}

} // namespace platform
