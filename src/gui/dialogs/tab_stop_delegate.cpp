/*
 * Draws a line in two passes: the style paints the item without its text, then the text goes on
 * top with fixed tab stops. The size hint measures with the same stop distance, so the width asked
 * for agrees with what is painted.
 */
#include "gui/dialogs/tab_stop_delegate.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QTextOption>

#include <algorithm>

// A distance of 0 or less becomes 1, so painting and measuring work with a positive one.
TabStopDelegate::TabStopDelegate(int tabStopPixels, QObject* parent)
    : QStyledItemDelegate(parent), tabStopPixels_(std::max(tabStopPixels, 1)) {}

void TabStopDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    QStyleOptionViewItem panel = option;
    initStyleOption(&panel, index);
    const QString text = panel.text;
    // Emptied so that the style does not draw the text a second time under the tabbed one.
    panel.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &panel, painter, widget);

    QTextOption layout(Qt::AlignLeft | Qt::AlignVCenter);
    layout.setWrapMode(QTextOption::NoWrap);
    layout.setTabStopDistance(tabStopPixels_);
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    painter->save();
    painter->setFont(panel.font);
    painter->setPen(panel.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(QRectF(option.rect.adjusted(2, 0, -2, 0)), text, layout);
    painter->restore();
}

QSize TabStopDelegate::sizeHint(const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // As wide as the line with its tabs expanded to this delegate's stops.
    const QString text = index.data(Qt::DisplayRole).toString();
    const QFontMetrics metrics(option.font);
    // The 4 pixels are the inset of 2 that paint leaves on either side: a text 100 wide asks for
    // 104.
    size.setWidth(
        metrics.size(Qt::TextSingleLine | Qt::TextExpandTabs, text, tabStopPixels_).width() + 4);
    return size;
}
