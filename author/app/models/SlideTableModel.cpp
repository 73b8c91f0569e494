/*
 * Presents a slide list, owned elsewhere and held read-only by reference, as a one-column table.
 * The model keeps its own row count, rows_, which is what views were last told. Refresh compares
 * that count with the list, announces insertions or removals at the end, and then repaints every
 * cell. RefreshRow repaints one cell when the counts still agree.
 */
#include "author/app/models/SlideTableModel.h"

#include "author/app/models/SlideImages.h"

namespace author {

SlideTableModel::SlideTableModel(const slides::SlideList& list, QObject* parent)
    : QAbstractTableModel(parent), list_(list), rows_(list.Count()) {}

int SlideTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int SlideTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 1;
}

QVariant SlideTableModel::data(const QModelIndex& index, int role) const {
    // Cells are checked against the list itself, not rows_, so a row the list no longer has
    // returns nothing.
    if (!index.isValid() || index.row() >= list_.Count()) {
        return {};
    }
    const slides::Slide& slide = list_[index.row()];
    switch (role) {
        case Qt::DecorationRole:
            return ToQImage(slide.pictures.thumbnail);
        case Qt::BackgroundRole:
            return ScreenColour(slide.BorderColour());
        case Qt::ToolTipRole:
            // Row 0 is always described as the opening screen, whatever it holds.
            if (index.row() == 0) {
                return QStringLiteral("Opening screen");
            }
            return slide.HasImage() ? QString::fromStdString(slide.ImagePath())
                                    : QStringLiteral("Empty Screen");
        default:
            return {};
    }
}

void SlideTableModel::Refresh() {
    const int count = list_.Count();
    // With rows_ 3 and the list now at 5, rows 3 to 4 are announced as inserted; a shrink to 2
    // removes rows 2 to 2.
    if (count > rows_) {
        beginInsertRows({}, rows_, count - 1);
        rows_ = count;
        endInsertRows();
    } else if (count < rows_) {
        beginRemoveRows({}, count, rows_ - 1);
        rows_ = count;
        endRemoveRows();
    }
    if (rows_ > 0) {
        emit dataChanged(index(0, 0), index(rows_ - 1, 0));
    }
}

void SlideTableModel::RefreshRow(int row) {
    // If the count changed since views were told, repainting one row is not enough, so a full
    // Refresh runs instead.
    if (list_.Count() != rows_ || row >= rows_) {
        Refresh();
        return;
    }
    emit dataChanged(index(row, 0), index(row, 0));
}

}  // namespace author
