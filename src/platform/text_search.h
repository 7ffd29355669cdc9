#pragma once
// Searching and replacing in a text document, as the editor's Find, Replace and Find
// Next do: from the selection in the chosen direction, round the end of the text and on
// from the other end, up to where the search began. A search runs over one flat copy of
// the text, taken again only after the text changes, so a long script searches quickly.

#include <QObject>
#include <QString>
#include <QTextCursor>

#include <vector>

class QTextDocument;

namespace platform {

struct SearchOptions {
    QString findWhat;
    QString replaceWith;
    bool matchCase = false;
    bool wholeWord = false;
    bool down = true;
};

class TextSearcher {
public:
    TextSearcher() = default;
    ~TextSearcher();
    TextSearcher(const TextSearcher&) = delete;
    TextSearcher& operator=(const TextSearcher&) = delete;

    // The next match after (or, searching up, before) from's selection, wrapping round
    // the text once; a null cursor when the text holds none.
    QTextCursor Find(QTextDocument& document, const QTextCursor& from,
                     const SearchOptions& options);
    // Whether selection is exactly one match of the search text.
    bool IsMatch(const QTextCursor& selection, const SearchOptions& options);
    // Replaces every match, as one undo step. Text put in is not searched again.
    // Returns how many were replaced.
    int ReplaceAll(QTextDocument& document, const SearchOptions& options);

private:
    const QString& TextOf(QTextDocument& document);
    // Start of the first match at or after position (down) or starting before position
    // (up); -1 when there is none.
    qsizetype Next(const QString& text, qsizetype position, const SearchOptions& options) const;
    bool AtWordEdges(const QString& text, qsizetype start, qsizetype length) const;

    const QTextDocument* document_ = nullptr;
    // Dropped by any change to the document.
    bool valid_ = false;
    QMetaObject::Connection watch_;
    QMetaObject::Connection gone_;
    QString text_;
};

} // namespace platform
