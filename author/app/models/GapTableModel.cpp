/*
 * Shows a vector of gap rows, held by reference and owned by the caller, as a flat table whose
 * column count comes from the GapColumns captions. Each gap is a start pack and a size in packs.
 * Both appear twice: as time text in the visible columns and as raw numbers in the hidden ones.
 * Replace swaps the vector inside a model reset.
 */
#include "author/app/models/GapTableModel.h"

namespace author {

GapTableModel::GapTableModel(std::vector<tracks::GapRow>& gaps, QObject* parent)
    : QAbstractTableModel(parent), gaps_(gaps) {}

int GapTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(gaps_.size());
}

int GapTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(tracks::GapColumns.size());
}

QVariant GapTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || role != Qt::DisplayRole) {
        return {};
    }
    const tracks::GapRow& gap = gaps_[static_cast<std::size_t>(index.row())];
    switch (index.column()) {
        case StartColumn:
            // The size goes through the same time conversion as the start, so a gap of 300 packs
            // reads as the time those 300 packs take, not as a clock position.
            return QString::fromStdString(tracks::ListTimeText(gap.startPack));
        case SizeColumn:
            return QString::fromStdString(tracks::ListTimeText(gap.sizePacks));
        case StartPacksColumn:
            return QString::number(gap.startPack);
        case SizePacksColumn:
            return QString::number(gap.sizePacks);
        default:
            return {};
    }
}

QVariant GapTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only horizontal display headers within the caption list get text; everything else is empty.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= columnCount()) {
        return {};
    }
    const std::string_view caption = tracks::GapColumns[static_cast<std::size_t>(section)];
    return QString::fromLatin1(caption.data(), static_cast<qsizetype>(caption.size()));
}

void GapTableModel::Replace(std::vector<tracks::GapRow> gaps) {
    beginResetModel();
    // This overwrites the caller's vector through the reference, between the reset calls, so views
    // never see a half-replaced list.
    gaps_ = std::move(gaps);
    endResetModel();
}

}  // namespace author
