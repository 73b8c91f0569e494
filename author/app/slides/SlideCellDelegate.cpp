#include "author/app/slides/SlideCellDelegate.h"

#include <QPainter>

#include "author/slides/Slide.h"

namespace author {
namespace {

constexpr int SelectionBand = 3;

}  // namespace

void SlideCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    painter->save();
    const QRect cell = option.rect;
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QColor border = index.data(Qt::BackgroundRole).value<QColor>();
    if (selected) {
        painter->fillRect(cell, option.palette.color(QPalette::Active, QPalette::Highlight));
        painter->fillRect(
            cell.adjusted(SelectionBand, SelectionBand, -SelectionBand, -SelectionBand), border);
    } else {
        painter->fillRect(cell, border);
    }
    const QImage thumbnail = index.data(Qt::DecorationRole).value<QImage>();
    if (!thumbnail.isNull()) {
        const QRect place(cell.left() + (cell.width() - slides::ThumbnailWidth) / 2,
                          cell.top() + (cell.height() - slides::ThumbnailHeight) / 2,
                          slides::ThumbnailWidth, slides::ThumbnailHeight);
        painter->drawImage(place, thumbnail);
    }
    if (option.state.testFlag(QStyle::State_HasFocus)) {
        painter->setPen(QPen(option.palette.color(QPalette::HighlightedText), 1, Qt::DotLine));
        painter->drawRect(cell.adjusted(1, 1, -2, -2));
    }
    painter->restore();
}

QSize SlideCellDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return {84, 60};
}

}  // namespace author
