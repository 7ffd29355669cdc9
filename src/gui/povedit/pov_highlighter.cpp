#include "gui/povedit/pov_highlighter.h"

#include "gui/povedit/pov_syntax.h"

#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace {

// A block's user state: -1 when nothing is known (its text changed), else the depth at
// its end in the low 15 bits and, above them, 1 + the start depth it was coloured with
// (0: not coloured).
constexpr int kDepthBits = 15;
constexpr int kDepthMask = (1 << kDepthBits) - 1;

int EndDepthOf(int state) {
    return state < 0 ? 0 : state & kDepthMask;
}

int ColouredStartOf(int state) {
    return state < 0 ? 0 : state >> kDepthBits;
}

int StateOf(int endDepth, int colouredStart) {
    return (colouredStart << kDepthBits) | (endDepth & kDepthMask);
}

} // namespace

PovColours DefaultPovColours() {
    return {QColor(0x80, 0x00, 0x80), QColor(0x00, 0x00, 0xa0), QColor(0x9a, 0x10, 0x10),
            QColor(0x00, 0x60, 0x00), QColor(0x00, 0x58, 0x70)};
}

PovHighlighter::PovHighlighter(QTextDocument& document, PovColours colours)
    : QObject(&document), document_(document), colours_(colours) {
    connect(&document_, &QTextDocument::contentsChange, this, &PovHighlighter::Forget);
}

void PovHighlighter::SetColours(const PovColours& colours) {
    colours_ = colours;
    // The end depths stay true; only the mark of having been coloured goes.
    for (QTextBlock block = document_.begin(); block.isValid(); block = block.next()) {
        if (block.userState() >= 0) {
            block.setUserState(StateOf(EndDepthOf(block.userState()), 0));
        }
    }
}

void PovHighlighter::Forget(int position, int removed, int added) {
    // Colours put in change no text but come back here too, with the next edit; their
    // blocks are then coloured once more, which costs little.
    Q_UNUSED(removed);
    QTextBlock block = document_.findBlock(position);
    const QTextBlock last = document_.findBlock(position + std::max(added, 0));
    if (!block.isValid()) {
        return;
    }
    knownUpTo_ = std::min(knownUpTo_, block.blockNumber() - 1);
    for (; block.isValid(); block = block.next()) {
        block.setUserState(-1);
        if (block == last) {
            break;
        }
    }
}

void PovHighlighter::ReadStatesUpTo(int blockNumber) {
    if (blockNumber <= knownUpTo_) {
        return;
    }
    QTextBlock block =
        knownUpTo_ >= 0 ? document_.findBlockByNumber(knownUpTo_ + 1) : document_.firstBlock();
    int depth =
        knownUpTo_ >= 0 ? EndDepthOf(document_.findBlockByNumber(knownUpTo_).userState()) : 0;
    for (; block.isValid() && block.blockNumber() <= blockNumber; block = block.next()) {
        const int end = ScanPovLine(block.text(), depth, nullptr);
        block.setUserState(StateOf(end, ColouredStartOf(block.userState())));
        depth = end;
        knownUpTo_ = block.blockNumber();
    }
}

int PovHighlighter::StartDepth(const QTextBlock& block) {
    if (!block.isValid() || block.blockNumber() == 0) {
        return 0;
    }
    ReadStatesUpTo(block.blockNumber() - 1);
    return EndDepthOf(block.previous().userState());
}

void PovHighlighter::Prepare(const QTextBlock& first, const QTextBlock& last) {
    if (!first.isValid()) {
        return;
    }
    const int lastNumber = last.isValid() ? last.blockNumber() : first.blockNumber();
    ReadStatesUpTo(lastNumber);
    int depth = StartDepth(first);
    int from = -1, to = -1;
    for (QTextBlock block = first; block.isValid() && block.blockNumber() <= lastNumber;
         block = block.next()) {
        const int state = block.userState();
        if (ColouredStartOf(state) != depth + 1) {
            Colour(block, depth);
            from = from < 0 ? block.position() : from;
            to = block.position() + block.length();
        }
        depth = EndDepthOf(block.userState());
    }
    if (from >= 0) {
        // New formats leave a layout change pending, which the document would otherwise
        // report with the next edit as a change to all these blocks, and so have them
        // forgotten and coloured again on every key. Handing it to the layout now (this
        // reports nothing) keeps the next edit's report to what it changed.
        document_.markContentsDirty(from, to - from);
    }
}

void PovHighlighter::Colour(QTextBlock& block, int startDepth) {
    ++colouredCount_;
    std::vector<PovToken> tokens;
    const int end = ScanPovLine(block.text(), startDepth, &tokens);
    QList<QTextLayout::FormatRange> ranges;
    ranges.reserve(static_cast<qsizetype>(tokens.size()));
    for (const PovToken& token : tokens) {
        QTextCharFormat format;
        switch (token.kind) {
        case PovTokenKind::Directive:
            format.setForeground(colours_.directive);
            break;
        case PovTokenKind::Keyword:
            format.setForeground(colours_.keyword);
            break;
        case PovTokenKind::String:
            format.setForeground(colours_.string);
            break;
        case PovTokenKind::Comment:
            format.setForeground(colours_.comment);
            break;
        case PovTokenKind::Number:
            format.setForeground(colours_.number);
            break;
        }
        ranges.push_back({token.start, token.length, format});
    }
    // The layout forgets its lines with its formats; it is laid out again when the view
    // asks for the block's rectangle while painting.
    block.layout()->setFormats(ranges);
    block.setUserState(StateOf(end, std::min(startDepth, kDepthMask - 1) + 1));
}
