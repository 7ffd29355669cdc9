/*
 * Finds and replaces text in a QTextDocument by searching a cached plain copy of it. TextOf
 * refreshes that copy when the document changes or another one is passed, and Next searches it in
 * either direction without wrapping. Find adds the wrap and turns an index into a selection, which
 * works because indexes in the copy equal document positions. ReplaceAll collects its matches
 * before it edits.
 */
#include "platform/text_search.h"

#include <QTextDocument>

namespace platform {

namespace {

bool IsWordCharacter(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

} // namespace

// The connected lambdas hold this, so they must be cut before the searcher goes, as the document
// may outlive it.
TextSearcher::~TextSearcher() {
    QObject::disconnect(watch_);
    QObject::disconnect(gone_);
}

const QString& TextSearcher::TextOf(QTextDocument& document) {
    if (document_ != &document) {
        QObject::disconnect(watch_);
        QObject::disconnect(gone_);
        watch_ =
            QObject::connect(&document, &QTextDocument::contentsChange, [this] { valid_ = false; });
        // Forgetting a destroyed document keeps a new one at the same address from being taken for
        // it and searched with old text.
        gone_ = QObject::connect(&document, &QObject::destroyed, [this] {
            document_ = nullptr;
            valid_ = false;
        });
        document_ = &document;
        valid_ = false;
    }
    if (!valid_) {
        // One character per document position: paragraph separators stand for line ends.
        text_ = document.toRawText();
        valid_ = true;
    }
    return text_;
}

// For "cat" at 0 in "cat_1" the next character is '_', a word character, so this is false; in "a
// cat." at 2 both neighbours pass. The start and end of the text count as edges.
bool TextSearcher::AtWordEdges(const QString& text, qsizetype start, qsizetype length) const {
    const qsizetype end = start + length;
    return (start == 0 || !IsWordCharacter(text[start - 1])) &&
           (end >= text.size() || !IsWordCharacter(text[end]));
}

// Down finds a match starting at or after position, up one starting before it: "ab" in "abab" from
// 2 gives 2 going down and 0 going up. A candidate refused by wholeWord moves the search on by one
// character, so overlapping ones are tried as well. findWhat must not be empty, which the callers
// check.
qsizetype TextSearcher::Next(const QString& text, qsizetype position,
                             const SearchOptions& options) const {
    const Qt::CaseSensitivity sensitivity =
        options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const qsizetype length = options.findWhat.size();
    if (options.down) {
        for (qsizetype at = text.indexOf(options.findWhat, position, sensitivity); at >= 0;
             at = text.indexOf(options.findWhat, at + 1, sensitivity)) {
            if (!options.wholeWord || AtWordEdges(text, at, length)) {
                return at;
            }
        }
        return -1;
    }
    // lastIndexOf counts a negative start from the end, so position 0 is handled here.
    for (qsizetype from = position - 1; from >= 0;) {
        const qsizetype at = text.lastIndexOf(options.findWhat, from, sensitivity);
        if (at < 0) {
            return -1;
        }
        if (!options.wholeWord || AtWordEdges(text, at, length)) {
            return at;
        }
        from = at - 1;
    }
    return -1;
}

QTextCursor TextSearcher::Find(QTextDocument& document, const QTextCursor& from,
                               const SearchOptions& options) {
    if (options.findWhat.isEmpty()) {
        return {};
    }
    const QString& text = TextOf(document);
    // Starting at the far edge of the selection in the search direction keeps a match that is
    // already selected from being found again at once. After the wrap it can be found again if it
    // is the only one.
    const qsizetype start = options.down ? from.selectionEnd() : from.selectionStart();
    qsizetype at = Next(text, start, options);
    if (at < 0) {
        // Round the end: on from the other end of the text.
        at = Next(text, options.down ? 0 : text.size(), options);
    }
    if (at < 0) {
        return {};
    }
    QTextCursor found(&document);
    found.setPosition(static_cast<int>(at));
    found.setPosition(static_cast<int>(at + options.findWhat.size()), QTextCursor::KeepAnchor);
    return found;
}

bool TextSearcher::IsMatch(const QTextCursor& selection, const SearchOptions& options) {
    if (!selection.hasSelection() || options.findWhat.isEmpty()) {
        return false;
    }
    const Qt::CaseSensitivity sensitivity =
        options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (selection.selectedText().compare(options.findWhat, sensitivity) != 0) {
        return false;
    }
    // Done last, since it may have to copy the document's text, which the comparison above does
    // without.
    return !options.wholeWord || AtWordEdges(TextOf(*selection.document()),
                                             selection.selectionStart(), options.findWhat.size());
}

int TextSearcher::ReplaceAll(QTextDocument& document, const SearchOptions& options) {
    if (options.findWhat.isEmpty()) {
        return 0;
    }
    SearchOptions forward = options;
    // The collecting loop moves forward, so a caller's upward direction is overridden.
    forward.down = true;
    std::vector<qsizetype> matches;
    {
        const QString& text = TextOf(document);
        for (qsizetype at = Next(text, 0, forward); at >= 0;
             at = Next(text, at + forward.findWhat.size(), forward)) {
            matches.push_back(at);
        }
    }
    if (matches.empty()) {
        return 0;
    }
    // From the last match back, so that the positions of the others stay true.
    QTextCursor edit(&document);
    // The edit block makes all replacements a single undo step.
    edit.beginEditBlock();
    for (auto it = matches.rbegin(); it != matches.rend(); ++it) {
        edit.setPosition(static_cast<int>(*it));
        edit.setPosition(static_cast<int>(*it + forward.findWhat.size()), QTextCursor::KeepAnchor);
        edit.insertText(options.replaceWith);
    }
    edit.endEditBlock();
    return static_cast<int>(matches.size());
}

} // namespace platform
