/*
 * Presents a palette list, owned by the caller and held by reference, as a grid of eighteen
 * columns: sixteen colour cells, the start time, and the start pack. Colour cells paint their
 * colour as the background when the row holds that cell's half, and otherwise show the not-loaded
 * text. The edit calls check the cell with HoldsColour first. They then change the shared list in
 * place and emit dataChanged for just the cells they touched, while Replace and RowChanged cover
 * whole-list and whole-row changes.
 */
#include "author/app/models/PaletteTableModel.h"

#include <QColor>
#include <algorithm>
#include <utility>

#include "author/tracks/TrackAnalyser.h"

namespace author {

PaletteTableModel::PaletteTableModel(cdg::PaletteList& rows, QObject* parent)
    : QAbstractTableModel(parent), rows_(rows) {}

int PaletteTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int PaletteTableModel::columnCount(const QModelIndex& parent) const {
    // Columns 0 to 15 are colours, 16 is the start time and 17 is the hidden pack, so the count is
    // PackColumn + 1 = 18.
    return parent.isValid() ? 0 : PackColumn + 1;
}

QVariant PaletteTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const cdg::PaletteRow& row = rows_[static_cast<std::size_t>(index.row())];
    const int column = index.column();
    if (column < ColourColumns) {
        // Whether the cell's half of the row was loaded decides both its text and its background.
        const bool held = row.HoldsHalfOf(column);
        switch (role) {
            case Qt::DisplayRole:
                // A held cell has no text, only its colour, while a cell of a half not loaded
                // shows the marker and no background.
                return held ? QString() : QString::fromLatin1(tracks::NotLoadedCellText);
            case Qt::BackgroundRole:
                if (held) {
                    const cdg::ColourValue colour = row.colours[static_cast<std::size_t>(column)];
                    return QColor(cdg::RedOf(colour), cdg::GreenOf(colour), cdg::BlueOf(colour));
                }
                return {};
            case Qt::TextAlignmentRole:
                return QVariant::fromValue(Qt::AlignCenter);
            default:
                return {};
        }
    }
    if (role == Qt::DisplayRole) {
        // Past the colour cells only display text exists: column 16 formats the start pack as
        // time, and column 17 gives the raw pack.
        return column == StartTimeColumn
                   ? QString::fromStdString(tracks::ListTimeText(row.startPack))
                   : QString::number(row.startPack);
    }
    return {};
}

QVariant PaletteTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        // Sections 16 and 17 both get the "Start Time" caption.
        return section < ColourColumns ? QString::number(section) : QStringLiteral("Start Time");
    }
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(Qt::AlignCenter);
    }
    return {};
}

void PaletteTableModel::Replace(cdg::PaletteList rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void PaletteTableModel::RowChanged(int row) {
    // The range spans every column, colour cells included, because a loaded palette file can
    // change any of them.
    emit dataChanged(index(row, 0), index(row, PackColumn));
}

bool PaletteTableModel::IsColourCell(int row, int column) const {
    return row >= 0 && row < rowCount() && column >= 0 && column < ColourColumns;
}

bool PaletteTableModel::HoldsColour(int row, int column) const {
    return IsColourCell(row, column) && rows_[static_cast<std::size_t>(row)].HoldsHalfOf(column);
}

bool PaletteTableModel::SetColour(int row, int column, cdg::ColourValue colour) {
    if (!HoldsColour(row, column)) {
        return false;
    }
    // This writes straight into the shared list, so the owner sees the new colour without any copy
    // back.
    rows_[static_cast<std::size_t>(row)].colours[static_cast<std::size_t>(column)] = colour;
    emit dataChanged(index(row, column), index(row, column));
    return true;
}

bool PaletteTableModel::SwapColours(int row, int first, int second) {
    if (!HoldsColour(row, first) || !HoldsColour(row, second)) {
        return false;
    }
    auto& colours = rows_[static_cast<std::size_t>(row)].colours;
    std::swap(colours[static_cast<std::size_t>(first)], colours[static_cast<std::size_t>(second)]);
    // One signal covers every column between the two swapped cells, e.g. swapping 3 and 9 repaints
    // columns 3 to 9 of that row.
    emit dataChanged(index(row, std::min(first, second)), index(row, std::max(first, second)));
    return true;
}

}  // namespace author
