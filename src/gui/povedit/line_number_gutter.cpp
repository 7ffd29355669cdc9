/*
 * Draws the strip of line numbers beside a script editor and works out how wide it must be. The
 * strip knows nothing of line positions: paintEvent fills the background, sets pen and font, and
 * hands the painter to the editor's callback, while sizeHint turns the document's block count into
 * a width.
 */
#include "gui/povedit/line_number_gutter.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextDocument>

LineNumberGutter::LineNumberGutter(QPlainTextEdit& editor,
                                   std::function<void(QPainter&, const QRect&)> paintLines)
    : QWidget(&editor), background(0xd8, 0xd8, 0xd8), numberColour(0x50, 0x50, 0x50),
      editor_(editor), paintLines_(std::move(paintLines)) {
    setObjectName(QStringLiteral("lineNumberGutter"));
    setFont(editor.font());
}

int LineNumberGutter::WidthForLines(int lineCount) const {
    int digits = 1;
    for (int n = std::max(1, lineCount); n >= 10; n /= 10) {
        ++digits;
    }
    // Never fewer than three digits, so that the text does not jump for short scripts.
    digits = std::max(digits, 3);
    // With 1200 lines digits is 4, giving 8 pixels of margin plus four times the advance of '9'.
    return 2 * kMargin + digits * fontMetrics().horizontalAdvance(QLatin1Char('9'));
}

QSize LineNumberGutter::sizeHint() const {
    return {WidthForLines(editor_.document()->blockCount()), 0};
}

void LineNumberGutter::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), background);
    painter.setPen(numberColour);
    painter.setFont(font());
    if (paintLines_) {
        paintLines_(painter, event->rect());
    }
}
