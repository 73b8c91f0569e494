#pragma once
// The lines of a sequence as the rows of the Sequence tab's grid: the ten columns of the
// sequence (the times as text, the hidden numbers beside them, the Audio box as a check
// state) and a red background across a line whose file is missing or not valid. The
// sequence stays the store of record; Refresh shows what it holds now.

#include <QAbstractTableModel>

#include "author/tracks/SequenceModel.h"

namespace author {

class SequenceTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit SequenceTableModel(tracks::SequenceModel& sequence, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The Audio box is the one cell a user changes in place.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // After the sequence changed through its own operations.
    void Refresh();

    // Grid row (from 0) and sequence line (from 1).
    static int LineOf(int row) { return row + 1; }
    static int RowOf(int line) { return line - 1; }

private:
    tracks::SequenceModel& sequence_;
};

}  // namespace author
