#pragma once
// POV-Ray colouring of a script view, done lazily so that a long script opens and types
// quickly: only the lines about to be painted get their colours. Each line keeps, in its
// block's user state, the block-comment depth at its end and the depth at its start when
// it was last coloured; an edit forgets the states from its first line on, and they are
// read again, from the last line known, only as far as the lines being painted.

#include <QColor>
#include <QObject>
#include <QTextBlock>

class QTextDocument;

struct PovColours {
    QColor directive, keyword, string, comment, number;
};

// Dark enough to read on the program's gray and on a white page.
PovColours DefaultPovColours();

class PovHighlighter : public QObject {
    Q_OBJECT
public:
    PovHighlighter(QTextDocument& document, PovColours colours);
    // New colours: every line is coloured again when it is next painted.
    void SetColours(const PovColours& colours);
    const PovColours& Colours() const { return colours_; }

    // Colours the blocks from first to last (inclusive) where their colours are stale.
    // Call before painting them; their layouts are redone by the next paint.
    void Prepare(const QTextBlock& first, const QTextBlock& last);
    // The comment depth at the start of block, reading states as far as needed.
    int StartDepth(const QTextBlock& block);
    // How many times a block has been coloured: what typing costs depends on it.
    long long ColouredCount() const { return colouredCount_; }

private:
    void Forget(int position, int removed, int added);
    void ReadStatesUpTo(int blockNumber);
    void Colour(QTextBlock& block, int startDepth);

    QTextDocument& document_;
    PovColours colours_;
    // Blocks up to this number have end depths that are true; -1: none.
    int knownUpTo_ = -1;
    long long colouredCount_ = 0;
};
