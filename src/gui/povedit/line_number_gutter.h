#pragma once
// The line-number strip at the left of the script view. It paints what its editor tells
// it (the editor knows where its lines are) and keeps the width of the widest number.

#include <QWidget>

#include <functional>

class QPlainTextEdit;

class LineNumberGutter : public QWidget {
    Q_OBJECT
public:
    // paintLines: paints the numbers of the lines shown, given the gutter's painter and
    // the rectangle to paint.
    LineNumberGutter(QPlainTextEdit& editor,
                     std::function<void(QPainter&, const QRect&)> paintLines);

    // The width that holds the largest line number, with a margin either side.
    int WidthForLines(int lineCount) const;
    static constexpr int kMargin = 4;

    QColor background;
    QColor numberColour;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPlainTextEdit& editor_;
    std::function<void(QPainter&, const QRect&)> paintLines_;
};
