#pragma once
// Draws a cell of the slide list: the thumbnail in a thin frame, centred on the slide's
// border colour, so the border colour frames it, and a line of the list's colour under it; a
// selected slide gets a band of the selection colour round it.

#include <QStyledItemDelegate>

namespace author {

class SlideCellDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace author
