#pragma once
// Searching and replacing in a text document, as the editor's Find, Replace and Find
// Next do: from the selection in the chosen direction, round the end of the text and on
// from the other end, up to where the search began.

#include <QString>
#include <QTextCursor>

class QTextDocument;

namespace platform {

struct SearchOptions {
    QString findWhat;
    QString replaceWith;
    bool matchCase = false;
    bool wholeWord = false;
    bool down = true;
};

// The next match after (or, searching up, before) from's selection, wrapping round the
// text once; a null cursor when the text holds none.
QTextCursor FindText(const QTextDocument& document, const QTextCursor& from,
                     const SearchOptions& options);
// Whether selection is exactly one match of the search text.
bool IsMatch(const QTextCursor& selection, const SearchOptions& options);
// Replaces every match from the start of the text, as one undo step. Text put in is not
// searched again. Returns how many were replaced.
int ReplaceAll(QTextDocument& document, const SearchOptions& options);

} // namespace platform
