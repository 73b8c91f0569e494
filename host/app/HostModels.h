#pragma once
// The three lists of the host's window, each a table over what it is given: the library's
// search results, the singers in rotation order, and one queue. They hold copies; the window
// gives them the show's state again after every change.

#include <QAbstractItemView>
#include <QAbstractTableModel>
#include <QLabel>
#include <QTableView>
#include <cstdint>
#include <vector>

#include "host/show/ShowModel.h"
#include "library/Search.h"

namespace host {

// "3:07"; "" for an unknown length.
QString MinutesText(std::int64_t milliseconds);
// The row of the view's current item; -1 when there is none.
int CurrentRow(const QAbstractItemView* view);
// A list of the window: whole rows chosen one at a time, not edited in place.
QTableView* MakeTable(QAbstractItemModel* model, QWidget* parent);
// A list's bold caption; plain text, as it may show a singer's name.
QLabel* Heading(const QString& text, QWidget* parent);

class SearchResultsModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { ArtistColumn, TitleColumn, VersionColumn, LengthColumn, ColumnCount };
    using QAbstractTableModel::QAbstractTableModel;

    void SetHits(std::vector<library::SearchHit> hits);
    const library::SearchHit* Hit(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<library::SearchHit> hits_;
    std::vector<QString> versionText_;  // "SC · SC8123-05 (2 of 3)"
};

class RotationModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { MarkColumn, NameColumn, QueuedColumn, SungColumn, WaitColumn, ColumnCount };
    using QAbstractTableModel::QAbstractTableModel;

    // The singers in rotation order, who is next and who sings now, at `nowMs`.
    void SetRotation(const show::ShowState& state, const std::vector<std::int64_t>& order,
                     std::int64_t next, std::int64_t nowMs);
    // The waits alone, at `nowMs`: the rows stay as they are (a selection or a drag goes on).
    void UpdateWaits(std::int64_t nowMs);
    std::int64_t SingerId(int row) const;
    int RowOf(std::int64_t singerId) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct Row {
        show::Singer singer;
        bool next = false;
        bool singing = false;
        std::int64_t waitMs = 0;
    };
    std::vector<Row> rows_;
};

class QueueModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { ArtistColumn, TitleColumn, KeyColumn, SpeedColumn, ColumnCount };
    using QAbstractTableModel::QAbstractTableModel;

    void SetQueue(std::vector<show::QueuedSong> queue);
    const show::QueuedSong* Entry(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Rows are dragged to a new place within the queue.
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

signals:
    // The entry was dropped before row `row` (rowCount(): at the end).
    void MoveRequested(std::int64_t entryId, int row);

private:
    std::vector<show::QueuedSong> queue_;
};

}  // namespace host
