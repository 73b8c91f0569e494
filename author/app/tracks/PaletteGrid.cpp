/*
 * Draws and drives the palette grid. A delegate paints colour cells in their own colour with a
 * contrasting frame for the selection, and the view turns a left press and release on two colour
 * cells of one row into ColourDragged. pressed_ links the press to the release and is cleared by
 * the release and by a double click, so each press starts at most one drag. Leaving the grid calls
 * EnsureCurrentRow so a row stays current with the start time column.
 */
#include "author/app/tracks/PaletteGrid.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "author/app/models/PaletteTableModel.h"
#include "author/app/tracks/TrackGrids.h"

namespace author {
namespace {

// A colour cell shows its colour also while it is the current cell: the selection is drawn
// as a frame in black or white, whichever stands out on the colour.
class ColourCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // Columns after the colour cells are drawn by the standard delegate, selection included.
        if (index.column() >= PaletteTableModel::ColourColumns) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem plain(option);
        // Selection and focus flags are cleared so the style paints the cell's background colour
        // instead of the highlight.
        plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        QStyledItemDelegate::paint(painter, plain, index);
        if (!(option.state & QStyle::State_Selected)) {
            return;
        }
        const QVariant background = index.data(Qt::BackgroundRole);
        // A cell without a background colour is judged against the palette's base colour.
        const QColor fill = background.canConvert<QColor>() ? background.value<QColor>()
                                                            : option.palette.color(QPalette::Base);
        painter->save();
        // Example: a dark colour of lightness 40 gets a white frame, a light one of 200 a black
        // frame.
        painter->setPen(QPen(fill.lightness() < 128 ? Qt::white : Qt::black, 2));
        painter->setBrush(Qt::NoBrush);
        // The 2-pixel pen is drawn inset by 2 so the frame stays inside the cell.
        painter->drawRect(QRectF(option.rect).adjusted(2, 2, -2, -2));
        painter->restore();
    }
};

}  // namespace

PaletteGrid::PaletteGrid(PaletteTableModel& model, QWidget* parent)
    : QTableView(parent), model_(model) {
    setObjectName(QStringLiteral("PalGrid"));
    // The model is set before SetUpTrackGrid, which connects to grid.model().
    setModel(&model_);
    setItemDelegate(new ColourCellDelegate(this));
    // Sixteen colour cells of 315 twips, the start time, and its pack hidden.
    std::vector<GridColumn> columns(PaletteTableModel::ColourColumns, {315, true});
    columns.push_back({1200, true});
    columns.push_back({1200, false});
    SetUpTrackGrid(*this, columns);
}

int PaletteGrid::EnsureCurrentRow() {
    if (model_.rowCount() == 0) {
        return -1;
    }
    // A current row is kept; only its column moves to the start time.
    const int row = currentIndex().isValid() ? currentIndex().row() : 0;
    setCurrentIndex(model_.index(row, PaletteTableModel::StartTimeColumn));
    return row;
}

void PaletteGrid::mousePressEvent(QMouseEvent* event) {
    // Only a left press is remembered; being a QPersistentModelIndex, it turns invalid if its row
    // is removed before the release.
    pressed_ =
        event->button() == Qt::LeftButton ? indexAt(event->position().toPoint()) : QModelIndex();
    QTableView::mousePressEvent(event);
}

void PaletteGrid::mouseReleaseEvent(QMouseEvent* event) {
    QTableView::mouseReleaseEvent(event);
    const QModelIndex from = pressed_;
    // Cleared before the checks so no later release reuses this press.
    pressed_ = QModelIndex();
    if (event->button() != Qt::LeftButton || !from.isValid()) {
        return;
    }
    const QModelIndex to = indexAt(event->position().toPoint());
    // Example: press on row 2 column 3, release on row 2 column 7 emits ColourDragged(2, 3, 7); a
    // release on the same cell or on another row emits nothing.
    if (to.isValid() && to.row() == from.row() && to.column() != from.column() &&
        model_.IsColourCell(from.row(), from.column()) &&
        model_.IsColourCell(to.row(), to.column())) {
        emit ColourDragged(from.row(), from.column(), to.column());
    }
}

void PaletteGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click starts no swap.
    pressed_ = QModelIndex();
    QTableView::mouseDoubleClickEvent(event);
}

void PaletteGrid::focusOutEvent(QFocusEvent* event) {
    QTableView::focusOutEvent(event);
    // Runs after the base handler so the current cell is settled once the grid has let the focus
    // go.
    EnsureCurrentRow();
}

}  // namespace author
