#pragma once
// Draws list lines with their tab characters lined up on fixed tab stops, as a list box
// with tab stops does: one stop every tabStopPixels.

#include <QStyledItemDelegate>

class TabStopDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    TabStopDelegate(int tabStopPixels, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    int TabStopPixels() const { return tabStopPixels_; }

private:
    int tabStopPixels_;
};
