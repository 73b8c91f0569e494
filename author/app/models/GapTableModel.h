#pragma once
// The gap list of the Tracks tab as a grid: start and size as time texts, and both as pack
// counts in two hidden columns.

#include <QAbstractTableModel>
#include <vector>

#include "author/tracks/TrackAnalyser.h"

namespace author {

class GapTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int StartColumn = 0;
    static constexpr int SizeColumn = 1;
    static constexpr int StartPacksColumn = 2;  // hidden
    static constexpr int SizePacksColumn = 3;   // hidden

    GapTableModel(std::vector<tracks::GapRow>& gaps, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void Replace(std::vector<tracks::GapRow> gaps);

private:
    std::vector<tracks::GapRow>& gaps_;
};

}  // namespace author
