#include "author/app/slides/SlideCellDelegate.h"

#include <QPainter>

#include "author/slides/Slide.h"

namespace author {
namespace {

constexpr int SelectionBand = 3;
constexpr int SeparatorWidth = 1;

}  // namespace

void SlideCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    painter->save();
    // A line of the list's own colour under each cell, so that slides of one colour still
    // show as slides of their own.
    const QRect cell = option.rect.adjusted(0, 0, 0, -SeparatorWidth);
    painter->fillRect(option.rect, option.palette.color(QPalette::Base));
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QColor border = index.data(Qt::BackgroundRole).value<QColor>();
    if (selected) {
        painter->fillRect(cell, option.palette.color(QPalette::Active, QPalette::Highlight));
        painter->fillRect(
            cell.adjusted(SelectionBand, SelectionBand, -SelectionBand, -SelectionBand), border);
    } else {
        painter->fillRect(cell, border);
    }
    const QRect place(cell.left() + (cell.width() - slides::ThumbnailWidth) / 2,
                      cell.top() + (cell.height() - slides::ThumbnailHeight) / 2,
                      slides::ThumbnailWidth, slides::ThumbnailHeight);
    const QImage thumbnail = index.data(Qt::DecorationRole).value<QImage>();
    if (!thumbnail.isNull()) {
        painter->drawImage(place, thumbnail);
    }
    // A frame around the picture, light on a dark border and dark on a light one: a black
    // slide on a black border is a slide too.
    painter->setPen(border.lightness() < 128 ? QColor(160, 160, 160) : QColor(96, 96, 96));
    painter->drawRect(place.adjusted(-1, -1, 0, 0));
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
