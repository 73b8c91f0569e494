#pragma once
// The clear screen list of the Tracks tab as a grid: the time of each clear screen, the
// colour it clears to, and its pack in a hidden column.

#include <QAbstractTableModel>
#include <vector>

#include "author/tracks/TrackAnalyser.h"

namespace author {

class ClearTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int StartColumn = 0;
    static constexpr int ColourColumn = 1;
    static constexpr int PackColumn = 2;  // hidden

    ClearTableModel(std::vector<tracks::ClearRow>& clears, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void Replace(std::vector<tracks::ClearRow> clears);

private:
    std::vector<tracks::ClearRow>& clears_;
};

}  // namespace author
