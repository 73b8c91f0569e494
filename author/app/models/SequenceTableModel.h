#pragma once
// The lines of a sequence as the rows of the Sequence tab's grid: the ten columns of the
// sequence (the times as text, the hidden numbers beside them, the Audio box as a check
// state) and a red background across a line whose file is missing or not valid. The
// sequence stays the store of record; Refresh shows what it holds now. A .cdg line's Audio
// box is empty and cannot be ticked: such a file has no audio to use.

#include <QAbstractTableModel>
#include <functional>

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
    // How a click on an Audio box changes the line (the tab keeps it in its history);
    // without one, the box sets the line's audio itself.
    void SetAudioEdit(std::function<void(int line, bool audio)> edit);
    // The line's Audio box can be ticked: its file is not a .cdg.
    bool AudioCanBeTicked(int line) const;

    // After the sequence changed through its own operations.
    void Refresh();

    // Grid row (from 0) and sequence line (from 1).
    static int LineOf(int row) { return row + 1; }
    static int RowOf(int line) { return line - 1; }

private:
    tracks::SequenceModel& sequence_;
    std::function<void(int line, bool audio)> audioEdit_;
};

}  // namespace author
