/*
 * Shows a vector of clear rows, held by reference and owned elsewhere, as a flat table with one
 * row per entry and one column per caption in ClearColumns. Each cell's text is built on request
 * from the row, so the vector stays the only store, and Replace refills it inside a model reset so
 * attached views read everything again.
 */
#include "author/app/models/ClearTableModel.h"

namespace author {

ClearTableModel::ClearTableModel(std::vector<tracks::ClearRow>& clears, QObject* parent)
    : QAbstractTableModel(parent), clears_(clears) {}

int ClearTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(clears_.size());
}

int ClearTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(tracks::ClearColumns.size());
}

QVariant ClearTableModel::data(const QModelIndex& index, int role) const {
    // Any role but display, and any row past the end, gives an empty value, so a view never
    // indexes outside the vector.
    if (!index.isValid() || index.row() >= rowCount() || role != Qt::DisplayRole) {
        return {};
    }
    const tracks::ClearRow& clear = clears_[static_cast<std::size_t>(index.row())];
    switch (index.column()) {
        case StartColumn:
            // Start and Pack read the same pack number: one as time text, one as the raw count.
            return QString::fromStdString(tracks::ListTimeText(clear.pack));
        case ColourColumn:
            return QString::number(clear.colour);
        case PackColumn:
            return QString::number(clear.pack);
        default:
            return {};
    }
}

QVariant ClearTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= columnCount()) {
        return {};
    }
    const std::string_view caption = tracks::ClearColumns[static_cast<std::size_t>(section)];
    return QString::fromLatin1(caption.data(), static_cast<qsizetype>(caption.size()));
}

// The assignment overwrites the caller's vector through the reference; it does not fill a private
// copy.
void ClearTableModel::Replace(std::vector<tracks::ClearRow> clears) {
    beginResetModel();
    clears_ = std::move(clears);
    endResetModel();
}

}  // namespace author
