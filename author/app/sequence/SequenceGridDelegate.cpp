/*
 * Paints the Audio and Filename columns of the sequence grid by hand, and turns left-button
 * releases on them into model edits or a signal. Every other column is drawn and handled as the
 * style and the base delegate would. paint and editorEvent both place the button through
 * FileButtonRect, so the drawn "..." and its hit area always match.
 */
#include "author/app/sequence/SequenceGridDelegate.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include "author/tracks/SequenceModel.h"
#include "widgets/controls/Edges.h"

namespace author {
namespace {

constexpr int FileButtonWidth = 20;

}  // namespace

QRect SequenceGridDelegate::FileButtonRect(const QRect& cell) {
    // The rightmost 20 pixels, less one at the top and the bottom. For a cell from x 100 to 299
    // that is 40 high at y 0, the button spans x 280 to 298 and y 1 to 38.
    return {cell.right() - FileButtonWidth + 1, cell.top() + 1, FileButtonWidth - 1,
            cell.height() - 2};
}

void SequenceGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QStyle* style = cell.widget != nullptr ? cell.widget->style() : QApplication::style();

    if (index.column() == tracks::AudioColumn) {
        // The cell without its box, then the box in the middle.
        const Qt::CheckState state = cell.checkState;
        // Without the indicator flag the style draws only the background and focus, so no box
        // appears at the left.
        cell.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);
        QStyleOptionButton box;
        // A box that cannot be ticked is drawn as a disabled one.
        const bool tickable = index.flags().testFlag(Qt::ItemIsUserCheckable);
        box.state = (tickable ? QStyle::State_Enabled : QStyle::State_None) |
                    (state == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
        const QSize size(style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, cell.widget),
                         style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, cell.widget));
        box.rect = QRect(QPoint(), size);
        // Centred on the whole cell, not on the style's own check rect.
        box.rect.moveCenter(option.rect.center());
        box.palette = cell.palette;
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, cell.widget);
        return;
    }
    if (index.column() != tracks::FilenameColumn) {
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);
        return;
    }

    // The file name keeps clear of the button.
    const QRect button = FileButtonRect(option.rect);
    // Background and selection are painted across the whole cell first. The text pass below drops
    // both so it cannot paint over them, and it takes the highlighted text colour itself.
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &cell, painter, cell.widget);
    cell.rect.setRight(button.left() - 2);
    cell.backgroundBrush = Qt::NoBrush;
    cell.state &= ~QStyle::State_Selected;
    cell.palette.setColor(QPalette::Text, (option.state & QStyle::State_Selected)
                                              ? option.palette.color(QPalette::HighlightedText)
                                              : option.palette.color(QPalette::Text));
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);

    // Saved and restored so the button's pen and fill do not carry over to later cells.
    painter->save();
    painter->fillRect(button, option.palette.color(QPalette::Button));
    widgets::PaintEdge(*painter, button, widgets::EdgeStyle::Raised, option.palette);
    painter->setPen(option.palette.color(QPalette::ButtonText));
    painter->drawText(button, Qt::AlignCenter, QStringLiteral("..."));
    painter->restore();
}

bool SequenceGridDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                       const QStyleOptionViewItem& option,
                                       const QModelIndex& index) {
    if (event->type() != QEvent::MouseButtonRelease) {
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // False leaves the release unhandled, e.g. a right click or a release dragged outside the
    // cell.
    if (mouse->button() != Qt::LeftButton || !option.rect.contains(mouse->position().toPoint())) {
        return false;
    }
    if (index.column() == tracks::AudioColumn) {
        // Anything but Checked, partial included, becomes Checked. The return is whether the model
        // took the value.
        const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }
    if (index.column() == tracks::FilenameColumn &&
        FileButtonRect(option.rect).contains(mouse->position().toPoint())) {
        // A grid row, not a line: the panel maps it with LineOf.
        emit FileButtonClicked(index.row());
        return true;
    }
    return false;
}

}  // namespace author
