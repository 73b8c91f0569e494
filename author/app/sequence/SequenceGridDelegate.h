#pragma once
// How the sequence grid draws and takes clicks on its two special columns: the Audio box,
// centred and toggled by a click anywhere in its cell, and the "..." button at the right of
// every Filename cell, which asks for a new file for its line.

#include <QStyledItemDelegate>

namespace author {

class SequenceGridDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The "..." button's place in a Filename cell.
    static QRect FileButtonRect(const QRect& cell);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

signals:
    // The "..." button of the line in grid row `row` (from 0) was clicked.
    void FileButtonClicked(int row);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
};

}  // namespace author
