#pragma once
// The songs singers asked for from their phones, in the host's window: the waiting ones
// first and marked, approved with one key (Enter) or declined (Delete), or let in
// automatically; a limit of open requests per singer; and where the phones find the page,
// with the PIN other programs need to act for the host. Names and titles are shown as text,
// whatever they hold.

#include <QAbstractTableModel>
#include <QWidget>
#include <vector>

#include "host/requests/RequestBook.h"

class QCheckBox;
class QLabel;
class QSpinBox;
class QTableView;

namespace host {

class RequestsModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { SingerColumn, SongColumn, VersionColumn, KeyColumn, StateColumn, ColumnCount };
    using QAbstractTableModel::QAbstractTableModel;

    // Waiting requests first, oldest first; then the others, newest first.
    void SetRequests(std::vector<requests::SongRequest> all);
    const requests::SongRequest* Request(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<requests::SongRequest> rows_;
};

class RequestsPanel final : public QWidget {
    Q_OBJECT

public:
    RequestsPanel(requests::RequestBook& book, QWidget* parent);

    // What the phones open and the host's PIN; an empty address: requests are off.
    void ShowServer(const QString& address, const QString& pin);
    // The book as it is now (after any change of it).
    void Refresh();
    void ApproveCurrent();
    void DeclineCurrent();

private:
    requests::RequestBook& book_;
    QLabel* heading_ = nullptr;
    QLabel* server_ = nullptr;
    QTableView* table_ = nullptr;
    RequestsModel* model_ = nullptr;
    QCheckBox* automatic_ = nullptr;
    QSpinBox* limit_ = nullptr;
};

}  // namespace host
